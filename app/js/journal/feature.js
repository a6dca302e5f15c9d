// journal: registers its document fields, hooks and views with the shell.

export const journalFeature = {
  name: 'journal',
  register() {},
  start() {},
};
