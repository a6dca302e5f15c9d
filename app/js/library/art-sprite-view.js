// Crop drawings shared by every library card: one hidden sprite of <symbol>s
// (one per catalogue crop, drawn once per catalogue version) and a two-element
// picture per card that uses its symbol. A card list of 48 crops then builds 96
// elements for its pictures instead of several hundred.
//
//   cropPicture(crop, px)   → svg template (the crop's symbol at px × px)

import { html, svg, render } from '../../vendor/lit-html/lit-html.js';
import { repeat } from '../../vendor/lit-html/directives/repeat.js';
import { CROPS, cropArt, catalogueVersion } from '../catalogue/index.js';
import { artShapes } from '../catalogue/crop-art-view.js';

let drawnVersion = -1;
let index = new Map(); // crop id → symbol number

function sprite() {
  let el = document.getElementById('libArtSprite');
  if (!el) {
    el = document.createElement('div');
    el.id = 'libArtSprite';
    el.setAttribute('aria-hidden', 'true');
    el.style.cssText = 'position:absolute;width:0;height:0;overflow:hidden';
    document.body.append(el);
  }
  return el;
}

function ensureSprite() {
  const v = catalogueVersion();
  if (v === drawnVersion) return;
  drawnVersion = v;
  const crops = CROPS;
  index = new Map(crops.map((c, i) => [c.id, i]));
  render(html`<svg width="0" height="0" focusable="false"><defs>${repeat(crops, (c) => c.id, (c, i) => svg`<symbol
    id=${`lib-art-${i}`} viewBox="0 0 24 24">${artShapes(cropArt(c))}</symbol>`)}</defs></svg>`, sprite());
}

export function cropPicture(crop, px) {
  ensureSprite();
  const i = index.get(crop.id);
  return svg`<svg class="crop-svg" width=${px} height=${px} viewBox="0 0 24 24" aria-hidden="true" focusable="false"><use
    href=${`#lib-art-${i ?? 0}`}></use></svg>`;
}
