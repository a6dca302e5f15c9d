// planner: registers its document fields, hooks and views with the shell.

export const plannerFeature = {
  name: 'planner',
  register() {},
  start() {},
};
