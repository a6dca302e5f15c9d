// Texts of the page frame that have no key in the base tables: the action
// section, the plants reset button, accessible names.

import { registerMessages } from '../core/i18n.js';

export const SHELL_MESSAGES = {
  si: {
    action_title: '🌱 Pripravi pregled sajenja in oskrbe',
    action_help: 'Na osnovi izbranih površin in rastlin pripravi razpored, koledar, zalivanje, gnojenje in količine. Ne odpre zavihka »Načrt vrta«.',
    action_button: '🌱 Pripravi pregled sajenja in oskrbe',
    reset_plants: '🌱 Počisti rastline',
    close: 'Zapri',
    languages: 'Jezik',
    toolbar: 'Orodja načrta',
    tabs: 'Pregledi načrta',
    outputs_title: 'Pregled načrta',
  },
  en: {
    action_title: '🌱 Prepare planting & care overview',
    action_help: 'Using your selected growing areas and plants, prepare the layout, calendar, watering, feeding and quantities. It does not open the “Garden plan” tab.',
    action_button: '🌱 Prepare planting & care overview',
    reset_plants: '🌱 Clear plants',
    close: 'Close',
    languages: 'Language',
    toolbar: 'Plan tools',
    tabs: 'Plan views',
    outputs_title: 'Plan overview',
  },
  mat: {
    action_title: '🌱 Pripremi pregled sadnje i njege',
    action_help: 'Na osnovu odabranih površina i biljaka priprema raspored, kalendar, zalijevanje, gnojidbu i količine. Ne otvara karticu »Plan vrta«.',
    action_button: '🌱 Pripremi pregled sadnje i njege',
    reset_plants: '🌱 Očisti biljke',
    close: 'Zatvori',
    languages: 'Jezik',
    toolbar: 'Alati plana',
    tabs: 'Pregledi plana',
    outputs_title: 'Pregled plana',
  },
  sq: {
    action_title: '🌱 Përgatit pasqyrën e mbjelljes dhe kujdesit',
    action_help: 'Në bazë të sipërfaqeve dhe bimëve të zgjedhura përgatit paraqitjen, kalendarin, ujitjen, plehërimin dhe sasitë. Nuk e hap skedën «Plani i kopshtit».',
    action_button: '🌱 Përgatit pasqyrën e mbjelljes dhe kujdesit',
    reset_plants: '🌱 Pastro bimët',
    close: 'Mbyll',
    languages: 'Gjuha',
    toolbar: 'Mjetet e planit',
    tabs: 'Pamjet e planit',
    outputs_title: 'Pasqyra e planit',
  },
};

export const shellText = registerMessages('shell', SHELL_MESSAGES);
