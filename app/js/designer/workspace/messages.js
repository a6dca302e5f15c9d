// The texts of the two working areas' guide panels.

import { registerMessages } from '../../core/i18n.js';

export const workspaceText = registerMessages('workspace', {
  si: {
    growing_title: 'Sajenje in oskrba',
    growing_text: 'Tukaj načrtuješ gojenje rastlin v vrtu na zemlji, visokih gredah, loncih in koritih. Določaš rastline, količine, razmike, zalivanje, gnojenje in oskrbo.',
    growing_independent: 'Deluje samostojno — tudi brez risanja fizičnega tlorisa vrta.',
    design_title: 'Načrt vrta',
    design_text: 'Tukaj rišeš fizični prostor vrta: grede, poti, vodo, vodnjak, pergolo, drevesa, trato in druge elemente.',
    design_independent: 'Deluje samostojno — tudi če še nisi določil rastlin.',
    relationship: 'Funkciji sta neodvisni. Ko v Načrtu vrta vklopiš »Vključi te grede v Planner (Sajenje in oskrba)«, se zelenjavne in visoke grede prikažejo tudi v Sajenju in oskrbi, kjer jim določiš rastline in oskrbo.',
    linked: 'Povezava grede → Sajenje in oskrba je aktivna.',
    unlinked: 'Povezava še ni vklopljena; risba ostaja samostojen načrt prostora.',
    guide_label: 'Kako delujeta zavihka',
  },
  en: {
    growing_title: 'Planting & care',
    growing_text: 'Plan growing in ground beds, raised beds, pots and planters. Choose plants, quantities, spacing, watering, feeding and care.',
    growing_independent: 'Works independently — even without drawing the physical garden plan.',
    design_title: 'Garden plan',
    design_text: 'Draw the physical garden: beds, paths, water, well, pergola, trees, lawn and other spatial elements.',
    design_independent: 'Works independently — even before you choose plants.',
    relationship: 'The two functions are independent. When you enable “Include these beds in Planner (Planting & care)” in Garden plan, vegetable and raised beds also appear in Planting & care, where you set their plants and care.',
    linked: 'Bed → Planting & care link is active.',
    unlinked: 'The link is not enabled yet; the drawing remains an independent spatial plan.',
    guide_label: 'How the two tabs work',
  },
  mat: {
    growing_title: 'Sadnja i njega',
    growing_text: 'Ovdje planiraš uzgoj biljaka u vrtu na zemlji, visokim gredicama, posudama i koritima. Određuješ biljke, količine, razmake, zalijevanje, prihranu i njegu.',
    growing_independent: 'Radi samostalno — i bez crtanja fizičkog tlocrta vrta.',
    design_title: 'Plan vrta',
    design_text: 'Ovdje crtaš fizički prostor vrta: gredice, staze, vodu, bunar, pergolu, drveće, travnjak i druge elemente.',
    design_independent: 'Radi samostalno — i ako još nisi odabrao biljke.',
    relationship: 'Funkcije su neovisne. Kad u Planu vrta uključiš »Uključi ove gredice u Planer (Sadnja i njega)«, povrtne i visoke gredice pojavljuju se i u Sadnji i njezi, gdje im određuješ biljke i njegu.',
    linked: 'Veza gredice → Sadnja i njega je aktivna.',
    unlinked: 'Veza još nije uključena; crtež ostaje samostalan plan prostora.',
    guide_label: 'Kako rade kartice',
  },
  sq: {
    growing_title: 'Mbjellja dhe kujdesi',
    growing_text: 'Këtu planifikon rritjen e bimëve në kopsht në tokë, në shtretër të ngritur, në vazo dhe në govata. Zgjedh bimët, sasitë, largësitë, ujitjen, plehërimin dhe kujdesin.',
    growing_independent: 'Punon më vete — edhe pa vizatuar planin fizik të kopshtit.',
    design_title: 'Plani i kopshtit',
    design_text: 'Këtu vizaton hapësirën fizike të kopshtit: shtretër, shtigje, ujë, pus, pergolë, pemë, lëndinë dhe elemente të tjera.',
    design_independent: 'Punon më vete — edhe nëse ende nuk ke zgjedhur bimët.',
    relationship: 'Të dy funksionet janë të pavarur. Kur në Planin e kopshtit aktivizon «Përfshiji këta shtretër në Planifikues (Mbjellja dhe kujdesi)», shtretërit e perimeve dhe të ngriturit shfaqen edhe te Mbjellja dhe kujdesi, ku u cakton bimët dhe kujdesin.',
    linked: 'Lidhja shtretër → Mbjellja dhe kujdesi është aktive.',
    unlinked: 'Lidhja ende nuk është aktivizuar; vizatimi mbetet plan i pavarur i hapësirës.',
    guide_label: 'Si punojnë dy skedat',
  },
});
