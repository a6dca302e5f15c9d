// location: registers its document fields, hooks and views with the shell.

// The location in effect, for the calendar and the journal: { off, name, warm }.
export function getCurrentRegion() {
  return { off: 0, name: '', warm: '' };
}

export const locationFeature = {
  name: 'location',
  register() {},
  start() {},
};
