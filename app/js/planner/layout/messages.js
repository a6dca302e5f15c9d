// Texts of plan generation: bed packing notes, container labels, quantity
// reconciliation and the plan preconditions. Placeholders in curly braces.

export const LAYOUT_MESSAGES = Object.freeze({
  si: Object.freeze({
    sp_addtype: 'Dodaj vsaj eno vrsto grede.',
    sp_unplaced:
      '⚠️ Od želenih gred jih {n} ni šlo v prostor — razporejenih {p}. Predlog: zmanjšaj število ali velikost gred oz. širino poti.',
    sp_fill: 'Razporejenih {p} gred (od tega {f} samodejno dodanih za zapolnitev prostora).',
    sp_free: 'Razporejenih {p} gred; ostane ~{pct}% tlorisa — prostor za dodatne grede ali širše poti.',
    sp_tight: 'Razporejenih {p} gred — prostor dobro izkoriščen.',
    cb_wide: 'Poti so preširoke — ena površina.',
    ground_one: 'Zemeljska greda',
    raised_one: 'Visoka greda',
    dz_veg: 'Zelenjava (zemlja)',
    dz_raised: 'Visoka greda',
    added: 'Dodano: {n}× {crop}.',
    removed: 'Odstranjeno: {n}× {crop}.',
    noRoom: '{crop}: {n} sadik ni bilo mogoče razporediti — v gredah in loncih ni dovolj prostora.',
    unknown: 'Neznana rastlina je bila odstranjena iz izbire.',
    need_crop: 'Izberi vsaj eno rastlino.',
    need_area:
      'Vnesi vsaj eno površino (zemljo, gredo, lonec ali območje v Načrtu z vklopljeno možnostjo »combine«).',
  }),
  en: Object.freeze({
    sp_addtype: 'Add at least one bed type.',
    sp_unplaced: '⚠️ {n} of the wanted beds did not fit — {p} placed. Try fewer/smaller beds or narrower paths.',
    sp_fill: '{p} beds placed ({f} auto-added to fill the space).',
    sp_free: '{p} beds placed; ~{pct}% of the plot left — room for more beds or wider paths.',
    sp_tight: '{p} beds placed — space well used.',
    cb_wide: 'Paths too wide — one area.',
    ground_one: 'Ground bed',
    raised_one: 'High bed',
    dz_veg: 'Vegetables (ground)',
    dz_raised: 'Raised bed',
    added: 'Added: {n}× {crop}.',
    removed: 'Removed: {n}× {crop}.',
    noRoom: '{crop}: {n} plant(s) could not be placed — there is not enough room in the beds and pots.',
    unknown: 'An unknown plant was removed from the selection.',
    need_crop: 'Choose at least one plant.',
    need_area:
      'Enter at least one area (ground, bed, pot or a zone in the Plan with the »combine« option switched on).',
  }),
  mat: Object.freeze({
    sp_addtype: 'Dodaj barem jednu vrstu gredice.',
    sp_unplaced:
      '⚠️ {n} od željenih gredica nije stalo u prostor — raspoređeno ih je {p}. Prijedlog: smanji broj ili veličinu gredica ili širinu staza.',
    sp_fill: 'Raspoređeno gredica: {p} (od toga {f} automatski dodanih za popunjavanje prostora).',
    sp_free: 'Raspoređeno gredica: {p}; ostaje ~{pct}% tlocrta — mjesta za dodatne gredice ili šire staze.',
    sp_tight: 'Raspoređeno gredica: {p} — prostor je dobro iskorišten.',
    cb_wide: 'Staze su preširoke — jedna površina.',
    ground_one: 'Gredica u zemlji',
    raised_one: 'Visoka gredica',
    dz_veg: 'Povrće (zemlja)',
    dz_raised: 'Visoka gredica',
    added: 'Dodano: {n}× {crop}.',
    removed: 'Uklonjeno: {n}× {crop}.',
    noRoom: '{crop}: {n} sadnica nije bilo moguće rasporediti — u gredicama i posudama nema dovoljno mjesta.',
    unknown: 'Nepoznata biljka uklonjena je iz izbora.',
    need_crop: 'Odaberi barem jednu biljku.',
    need_area:
      'Unesi barem jednu površinu (zemlju, gredicu, posudu ili područje u Planu s uključenom opcijom »combine«).',
  }),
  sq: Object.freeze({
    sp_addtype: 'Shto të paktën një lloj lehe.',
    sp_unplaced:
      '⚠️ {n} nga lehet e dëshiruara nuk u futën në hapësirë — u vendosën {p}. Provo më pak lehe ose më të vogla, ose shtigje më të ngushta.',
    sp_fill: 'U vendosën {p} lehe (nga të cilat {f} u shtuan automatikisht për të mbushur hapësirën).',
    sp_free: 'U vendosën {p} lehe; mbetet ~{pct}% e parcelës — hapësirë për më shumë lehe ose shtigje më të gjera.',
    sp_tight: 'U vendosën {p} lehe — hapësira është shfrytëzuar mirë.',
    cb_wide: 'Shtigjet janë shumë të gjera — një sipërfaqe.',
    ground_one: 'Lehe në tokë',
    raised_one: 'Lehe e ngritur',
    dz_veg: 'Perime (në tokë)',
    dz_raised: 'Lehe e ngritur',
    added: 'U shtuan: {n}× {crop}.',
    removed: 'U hoqën: {n}× {crop}.',
    noRoom: '{crop}: {n} fidanë nuk u vendosën dot — në lehe dhe në vazo nuk ka hapësirë të mjaftueshme.',
    unknown: 'Një bimë e panjohur u hoq nga përzgjedhja.',
    need_crop: 'Zgjidh të paktën një bimë.',
    need_area:
      'Fut të paktën një sipërfaqe (tokë, lehe, vazo ose zonë në Plan me opsionin »combine« të aktivizuar).',
  }),
});
