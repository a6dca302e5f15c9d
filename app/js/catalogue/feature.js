// catalogue: the crop catalogue's place in the plan document.
//
// Catalogue assembly happens before any document field is applied: the user's own
// plants and the spacing overrides are read from the stored document (its text as it
// is before start-up writes anything) and laid over the built-in and library crops.
// The document fields customCrops, cropSpacingOverrides and cropSpacingRecommendations
// are gathered from the catalogue; applying them only rebuilds the catalogue when a
// document other than the stored one is applied.
//
// The selection itself and the plant card that edits it belong to the planner
// (planner/selection/).

import { registerDocField } from '../core/document.js';
import { LS_KEY } from '../core/document-model.js';
import { readJSON } from '../core/store.js';
import { setUserLayers, userPlants, spacingOverrides, userPlantRecommendations } from './index.js';

const isList = (v) => Array.isArray(v);
const isMap = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

let assembledFrom = null; // JSON of the user layers the catalogue was assembled from

function layersOf(doc) {
  return {
    userPlants: isList(doc?.customCrops) ? doc.customCrops : [],
    overrides: isMap(doc?.cropSpacingOverrides) ? doc.cropSpacingOverrides : {},
    recommendations: isMap(doc?.cropSpacingRecommendations) ? doc.cropSpacingRecommendations : {},
  };
}

/**
 * Catalogue step: lays the stored document's own plants and spacing over the built-in
 * and library crops. Runs before the document is read; an unreadable document gives
 * no user layers.
 */
export function assembleUserLayers() {
  const r = readJSON(LS_KEY);
  const doc = r.ok && isMap(r.value) ? r.value : {};
  const layers = layersOf(doc);
  setUserLayers(layers);
  assembledFrom = JSON.stringify(layers);
}

function applyLayers(_value, { doc } = {}) {
  const layers = layersOf(doc);
  const text = JSON.stringify(layers);
  if (text === assembledFrom) return;
  assembledFrom = text;
  setUserLayers(layers);
}

function registerFields() {
  const owner = 'catalogue';
  registerDocField('customCrops', { owner, gather: () => userPlants(), apply: applyLayers });
  registerDocField('cropSpacingOverrides', { owner, gather: () => spacingOverrides(), apply: applyLayers });
  registerDocField('cropSpacingRecommendations', { owner, gather: () => userPlantRecommendations(), apply: applyLayers });
}

export const catalogueFeature = {
  name: 'catalogue',
  register() {
    assembleUserLayers();
    registerFields();
  },
};
