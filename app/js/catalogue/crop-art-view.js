// Crop drawings as lit-html templates. A drawing is data (see crop-art.js);
// only known tags are drawn and every attribute value is bound, never
// written into markup, so a drawing cannot carry script or foreign markup.

import { html, svg, nothing } from '../../vendor/lit-html/lit-html.js';
import { cropSvg } from './catalogue.js';

const v = (attrs, key) => {
  if (!attrs || !Object.hasOwn(attrs, key)) return nothing;
  const x = attrs[key];
  return typeof x === 'number' || typeof x === 'string' ? x : nothing;
};

function shapeTemplate(s) {
  const a = s?.attrs;
  switch (s?.tag) {
    case 'path':
      return svg`<path d=${v(a, 'd')} fill=${v(a, 'fill')} stroke=${v(a, 'stroke')} stroke-width=${v(a, 'stroke-width')} stroke-linecap=${v(a, 'stroke-linecap')} stroke-linejoin=${v(a, 'stroke-linejoin')} opacity=${v(a, 'opacity')} fill-opacity=${v(a, 'fill-opacity')} transform=${v(a, 'transform')}></path>`;
    case 'circle':
      return svg`<circle cx=${v(a, 'cx')} cy=${v(a, 'cy')} r=${v(a, 'r')} fill=${v(a, 'fill')} stroke=${v(a, 'stroke')} stroke-width=${v(a, 'stroke-width')} opacity=${v(a, 'opacity')} fill-opacity=${v(a, 'fill-opacity')} transform=${v(a, 'transform')}></circle>`;
    case 'ellipse':
      return svg`<ellipse cx=${v(a, 'cx')} cy=${v(a, 'cy')} rx=${v(a, 'rx')} ry=${v(a, 'ry')} fill=${v(a, 'fill')} stroke=${v(a, 'stroke')} stroke-width=${v(a, 'stroke-width')} opacity=${v(a, 'opacity')} fill-opacity=${v(a, 'fill-opacity')} transform=${v(a, 'transform')}></ellipse>`;
    case 'rect':
      return svg`<rect x=${v(a, 'x')} y=${v(a, 'y')} width=${v(a, 'width')} height=${v(a, 'height')} rx=${v(a, 'rx')} ry=${v(a, 'ry')} fill=${v(a, 'fill')} stroke=${v(a, 'stroke')} stroke-width=${v(a, 'stroke-width')} opacity=${v(a, 'opacity')} fill-opacity=${v(a, 'fill-opacity')} transform=${v(a, 'transform')}></rect>`;
    case 'line':
      return svg`<line x1=${v(a, 'x1')} y1=${v(a, 'y1')} x2=${v(a, 'x2')} y2=${v(a, 'y2')} stroke=${v(a, 'stroke')} stroke-width=${v(a, 'stroke-width')} stroke-linecap=${v(a, 'stroke-linecap')} opacity=${v(a, 'opacity')} transform=${v(a, 'transform')}></line>`;
    case 'polygon':
      return svg`<polygon points=${v(a, 'points')} fill=${v(a, 'fill')} stroke=${v(a, 'stroke')} stroke-width=${v(a, 'stroke-width')} stroke-linejoin=${v(a, 'stroke-linejoin')} opacity=${v(a, 'opacity')} fill-opacity=${v(a, 'fill-opacity')} transform=${v(a, 'transform')}></polygon>`;
    case 'polyline':
      return svg`<polyline points=${v(a, 'points')} fill=${v(a, 'fill')} stroke=${v(a, 'stroke')} stroke-width=${v(a, 'stroke-width')} stroke-linecap=${v(a, 'stroke-linecap')} stroke-linejoin=${v(a, 'stroke-linejoin')} opacity=${v(a, 'opacity')} transform=${v(a, 'transform')}></polyline>`;
    case 'text':
      return svg`<text x=${v(a, 'x')} y=${v(a, 'y')} font-size=${v(a, 'font-size')} text-anchor=${v(a, 'text-anchor')} fill=${v(a, 'fill')} opacity=${v(a, 'opacity')} transform=${v(a, 'transform')}>${typeof s.text === 'string' ? s.text : ''}</text>`;
    default:
      return nothing;
  }
}

/** The shapes of a drawing as svg templates, for use inside an existing <svg> (or <g>). */
export function artShapes(shapes) {
  return Array.isArray(shapes) ? shapes.map(shapeTemplate) : [];
}

/** A description from cropSvg() as a complete inline <svg>, vertically centred in the text line. */
export function svgImage(desc) {
  return html`<svg class="crop-svg" width=${desc.width} height=${desc.height} viewBox="0 0 24 24" style="vertical-align:middle" aria-hidden="true" focusable="false">${artShapes(desc.shapes)}</svg>`;
}

/** A crop's drawing as an inline <svg> of px × px pixels (default 20). */
export function cropSvgTemplate(crop, px = 20) {
  return svgImage(cropSvg(crop, px));
}
