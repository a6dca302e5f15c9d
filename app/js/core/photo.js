// Size of a reduced photo: the longer side at most `max` px (a square image
// counts as tall), the other scaled to the nearest pixel; smaller images keep
// their size. null for a size that is not a positive number. Pure.
export function fitPhotoSize(width, height, max) {
  if (!(width > 0) || !(height > 0) || !Number.isFinite(width) || !Number.isFinite(height)) return null;
  let w = Math.round(width);
  let h = Math.round(height);
  if (w > h) {
    if (w > max) {
      h = Math.max(1, Math.round((h * max) / w));
      w = max;
    }
  } else if (h > max) {
    w = Math.max(1, Math.round((w * max) / h));
    h = max;
  }
  return { width: w, height: h };
}
