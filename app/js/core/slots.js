// Final order of the output column's tabs and toolbar. Features add their
// tab or button by slot name; it lands in its place whatever order features
// start in. Pure: the DOM side is tabs.js and toolbar.js.

// Tabs, in their final order, with the id of each panel's content host.
export const TABS = Object.freeze([
  { id: 'layout', host: 'layoutOut', key: 'tab_layout' },
  { id: 'design', host: 'designOut', key: 'tab_design' },
  { id: 'calendar', host: 'calOut', key: 'tab_calendar' },
  { id: 'water', host: 'waterOut', key: 'tab_water' },
  { id: 'fert', host: 'fertOut', key: 'tab_fert' },
  { id: 'qty', host: 'qtyOut', key: 'tab_qty' },
  { id: 'care', host: 'careOut', key: 'tab_care' },
  { id: 'diary', host: 'diaryOut', key: 'tab_diary' },
  { id: 'guide', host: 'guideOut', key: 'tab_guide' },
  { id: 'res', host: 'resOut', key: 'tab_res' },
  // added by their features
  { id: 'today', host: 'avTodayOut', key: 'today' },
  { id: 'succession', host: 'avSuccessionOut', key: 'succession' },
  { id: 'rotation', host: 'avRotationOut', key: 'rotation' },
  { id: 'irrigation', host: 'avIrrigationOut', key: 'irrigation' },
  { id: 'pro', host: 'avProOut', key: 'pro' },
  { id: 'smart', host: 'fxSmartOut', key: 'smart' },
  { id: 'needs', host: 'fxNeedsOut', key: 'needs' },
  { id: 'twin', host: 'fxTwinOut', key: 'twin' },
]);

export const TAB_ORDER = Object.freeze(TABS.map((t) => t.id));
// The tabs the page itself contains; the rest come through registerTab.
export const PAGE_TABS = Object.freeze(TAB_ORDER.slice(0, 10));

export function tabInfo(id) {
  return TABS.find((t) => t.id === id) || null;
}

// Toolbar slots from left to right. The page provides print, export,
// clearSaved and savedTag; features fill the others.
export const TOOLBAR_ORDER = Object.freeze([
  'settings', // ⚙️ configuration launcher (avOutputSettings)
  'guide', // 🧭 tour (avWizardBtn)
  'backup', // 🧰 backup (avBackupExport)
  'importBackup', // 📥 import backup (avBackupImport)
  'report', // 📄 professional plan / PDF (avReportBtn)
  'print', // 🖨️ page print
  'export', // 💾 export (exportData)
  'restore', // ↺ restore version (av170Restore)
  'health', // ✓ check status (av170Health)
  'clearSaved', // 🗑️ clear saved (clearSaved)
  'update', // update check (web or desktop)
  'activityLog', // 📋 activity log
  'savedTag', // save indicator
]);

// Index in `present` (slot names now in place, in their order) before which
// an item of `slot` goes; present.length means at the end. Unknown slots go
// to the end.
export function slotInsertIndex(order, slot, present) {
  const rank = order.indexOf(slot);
  if (rank < 0) return present.length;
  for (let i = 0; i < present.length; i += 1) {
    const r = order.indexOf(present[i]);
    if (r > rank || r < 0) return i;
  }
  return present.length;
}

// Tab labels of the tabs features add (core keeps them so the labels follow
// the language even before a feature has its own table loaded).
export const TAB_LABELS = Object.freeze({
  si: {
    today: '✅ Danes', succession: '🔁 Zaporedne setve', rotation: '🔄 Kolobar', irrigation: '💧 Namakanje',
    pro: '⭐ Pro', smart: '🧭 Pametna postavitev', needs: '🌾 Potrebe pridelka', twin: '🪞 Digitalni dvojček',
  },
  en: {
    today: '✅ Today', succession: '🔁 Successive sowing', rotation: '🔄 Crop rotation', irrigation: '💧 Irrigation',
    pro: '⭐ Pro', smart: '🧭 Smart layout', needs: '🌾 Grow what you need', twin: '🪞 Garden twin',
  },
  mat: {
    today: '✅ Danas', succession: '🔁 Uzastopne sjetve', rotation: '🔄 Plodored', irrigation: '💧 Navodnjavanje',
    pro: '⭐ Pro', smart: '🧭 Pametan raspored', needs: '🌾 Potrebe uroda', twin: '🪞 Digitalni blizanac',
  },
  sq: {
    today: '✅ Sot', succession: '🔁 Mbjellje të njëpasnjëshme', rotation: '🔄 Qarkullimi i kulturave',
    irrigation: '💧 Vaditja', pro: '⭐ Pro', smart: '🧭 Paraqitje e zgjuar', needs: '🌾 Rrit atë që të duhet',
    twin: '🪞 Binjaku dixhital',
  },
});
