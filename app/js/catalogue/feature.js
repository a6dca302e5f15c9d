// catalogue: registers its document fields, hooks and views with the shell.

export const catalogueFeature = {
  name: 'catalogue',
  register() {},
  start() {},
};
