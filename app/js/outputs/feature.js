// outputs: registers its document fields, hooks and views with the shell.

export const outputsFeature = {
  name: 'outputs',
  register() {},
  start() {},
};
