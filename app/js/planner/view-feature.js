// planting-view: registers its document fields, hooks and views with the shell.

export const plantingViewFeature = {
  name: 'planting-view',
  register() {},
  start() {},
};
