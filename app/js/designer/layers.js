// Which zones and objects the 2D canvas draws. A later feature (the sun-exposure
// layers) registers a filter; the canvas asks it for every zone and object, so
// hiding a layer never changes the plan itself. Pure.
//
//   registerLayerFilter(fn)   fn({kind: 'zone' | 'object', item}) → false hides it;
//                             returns a remover
//   shownZones(zones) / shownObjects(objects)   the lists as drawn

const filters = [];

export function registerLayerFilter(fn) {
  if (typeof fn !== 'function') throw new TypeError('registerLayerFilter: function required');
  filters.push(fn);
  return () => {
    const i = filters.indexOf(fn);
    if (i >= 0) filters.splice(i, 1);
  };
}

function shown(kind, list) {
  if (!filters.length) return list;
  return list.filter((item) => filters.every((fn) => {
    try {
      return fn({ kind, item }) !== false;
    } catch (err) {
      console.error('[designer] layer filter failed', err);
      return true;
    }
  }));
}

export const shownZones = (zones) => shown('zone', zones);
export const shownObjects = (objects) => shown('object', objects);
