// The page's only module entry. Start-up order (see shell/startup.js):
// the catalogue is assembled and every document field registered before the
// stored document is read; then the features start in the order listed here.

import { start } from './shell/startup.js';
import { locationFeature } from './location/feature.js';
import { catalogueFeature } from './catalogue/feature.js';
import { libraryFeature, addLibraryCrops } from './library/feature.js';
import { plantCardFeature } from './planner/selection/feature.js';
import { plannerFeature } from './planner/feature.js';
import { plantingViewFeature } from './planner/planting/feature.js';
import { plannerFlowFeature } from './planner/flow/feature.js';
import { bedEditorFeature } from './planner/bed-editor/feature.js';
import { conflictsFeature } from './planner/conflicts/feature.js';
import { outputsFeature } from './outputs/feature.js';
import { designerFeature } from './designer/feature.js';
import { designIsoFeature } from './designer/iso/feature.js';
import { workspaceFeature } from './designer/workspace/feature.js';
import { journalFeature } from './journal/feature.js';
import { gardenFeature } from './garden/feature.js';
import { twinFeature } from './twin/feature.js';
import { needsFeature } from './needs/feature.js';
import { proFeature } from './pro/feature.js';
import { backupFeature } from './backup/feature.js';
import { guidedFeature } from './guided/feature.js';
import { updatesFeature } from './update/feature.js';

start({
  // Catalogue assembly, in order: built-in crops, spacing update, library
  // crops, the user's own plants, spacing overrides.
  catalogue: [addLibraryCrops],
  // Features in their start order: { name, register(), start() }.
  features: [
    locationFeature,
    catalogueFeature,
    libraryFeature,
    plantCardFeature,
    plannerFeature,
    plantingViewFeature,
    plannerFlowFeature,
    bedEditorFeature,
    conflictsFeature,
    outputsFeature,
    designerFeature,
    designIsoFeature,
    workspaceFeature,
    journalFeature,
    gardenFeature,
    twinFeature,
    needsFeature,
    proFeature,
    backupFeature,
    guidedFeature,
    updatesFeature,
  ],
});
