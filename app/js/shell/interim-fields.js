// Interim document fields kept by the shell for page controls whose feature did
// not exist yet. Every control has its owner now (the location card owns the
// postal code, the areas card the ground-garden controls), so nothing is left
// here; the two entry points stay for the start-up sequence.

export function registerInterimFields() {}

export function bindInterimFields() {}
