// The crop catalogue's pure API in one place (no DOM, no storage, no lit-html).
// The lit-html rendering of drawings is in crop-art-view.js.

export * from './catalogue.js';
export { BUILTIN_CROPS } from './crops-data.js';
export { TRANSLATED_LANGS, TRANSLATED_FIELDS } from './crop-i18n.js';
export { ART_TAGS, ART_ATTRS, safeColor, glyphArt, leafArt } from './crop-art.js';
export { MIN_CM, MAX_CM, SPACING_UPDATE, validCm, validPair, recommendationOf, density } from './spacing.js';
export {
  STARTER_SET, normaliseQty, toggleCrop, setQty, clearCrops, suggestCrops,
  normaliseSelection, pruneSelection, foldText, filterCrops,
} from './selection.js';
