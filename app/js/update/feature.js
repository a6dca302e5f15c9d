// updates: registers its document fields, hooks and views with the shell.

export const updatesFeature = {
  name: 'updates',
  register() {},
  start() {},
};
