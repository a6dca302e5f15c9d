// Photo reduction shared by every feature that keeps photos (journal, garden
// twin): an image file is decoded, drawn on a drawing surface with its longer
// side at most `side` px and encoded as JPEG at `quality`.

import { isSafeImageDataUrl } from './helpers.js';
import { fitPhotoSize } from './photo.js';

// Resolves to the data URL; rejects when the file cannot be decoded or the
// result is not a safe image. The size and quality are given as (side, quality)
// or as one record { maxSide, quality }.
export async function reducePhoto(file, side, quality, doc = globalThis.document) {
  if (side && typeof side === 'object') {
    doc = quality && typeof quality === 'object' ? quality : doc;
    ({ maxSide: side, quality } = side);
  }
  if (!file || typeof file !== 'object') throw new Error('no file');
  const url = URL.createObjectURL(file);
  try {
    const img = new Image();
    img.decoding = 'async';
    img.src = url;
    await img.decode();
    const size = fitPhotoSize(img.naturalWidth, img.naturalHeight, side);
    if (!size) throw new Error('image has no size');
    const canvas = doc.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    const g = canvas.getContext('2d');
    if (!g) throw new Error('no drawing surface');
    g.drawImage(img, 0, 0, size.width, size.height);
    const data = canvas.toDataURL('image/jpeg', quality);
    if (!isSafeImageDataUrl(data)) throw new Error('encoding failed');
    return data;
  } finally {
    URL.revokeObjectURL(url);
  }
}
