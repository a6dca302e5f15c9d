// Zones that mirror the planner's own beds (avPhysical, with their source key
// and kind) are never part of the site plan: the planner's bed geometry is
// edited in its bed layout editor, not in the drawing.

/** Whether a stored zone is a mirror of a planner bed. */
export const isMirrorZone = (z) => !!(z && typeof z === 'object' && z.avPhysical);

/** Removes mirror zones from a site in place; → how many were removed. */
export function dropMirrorZones(site) {
  const zones = Array.isArray(site?.designZones) ? site.designZones : [];
  const kept = zones.filter((z) => !isMirrorZone(z));
  const removed = zones.length - kept.length;
  if (removed) site.designZones = kept;
  return removed;
}
