// Pointer helpers for browser tests of the planting view.

/** The drawing of one area in the planting view. */
export const area = (key) => `#layoutOut .pv-area[data-key="${key}"]`;

/** Client point of cell (gx, gy) of a cols × rows grid over an area's planting rectangle. */
export async function cellPoint(page, key, cols, rows) {
  await page.locator(area(key)).scrollIntoViewIfNeeded();
  const box = await page.locator(`${area(key)} .pv-hit`).boundingBox();
  return (gx, gy) => ({ x: box.x + ((gx + 0.5) * box.width) / cols, y: box.y + ((gy + 0.5) * box.height) / rows });
}

/** One press, moves through the points, release. */
export async function stroke(page, points) {
  await page.mouse.move(points[0].x, points[0].y);
  await page.mouse.down();
  for (const p of points.slice(1)) await page.mouse.move(p.x, p.y);
  await page.mouse.up();
}

/**
 * Opens the plant picker for the brush. The workspace's "🌱 Dodaj" opens the add
 * dialog once that is installed, so the picker is opened through its operation.
 */
export async function openPlantPicker(page) {
  await page.evaluate(async () => (await import('/js/planner/planting/workspace-view.js')).avOpenPlantPicker('brush'));
  await page.locator('#avPlantPicker').waitFor();
}
