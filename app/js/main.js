// The page's only module entry. Start-up order (see shell/startup.js):
// the catalogue is assembled and every document field registered before the
// stored document is read; then the features start in the order listed here.

import { start } from './shell/startup.js';

start({
  // Catalogue assembly, in order: built-in crops, spacing update, library
  // crops, the user's own plants, spacing overrides.
  catalogue: [],
  // Features in their start order: { name, register(), start() }.
  features: [],
});
