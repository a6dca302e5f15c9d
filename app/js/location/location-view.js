// The location card ("1 · Lokacija"): postal field, region selector, information box and,
// while the manual configuration is open, the manual location editor.
//
//   const card = mountLocationCard(host, { getModel, dispatch, title });
//
//   host      element the card's content is rendered into (the card itself; the view owns
//             everything inside it)
//   getModel  () => location model (see model.js); read on every render
//   dispatch  (action) => void; receives the actions of reduceLocation (model.js). The caller
//             reduces, keeps the new model, carries out the effects (storage, saving, output
//             redraw). The view renders again right after dispatch returns.
//   title     render the card title (default true)
//
//   card.update()   render again (after a language change, a load or any outside change)
//   card.destroy()  remove the listeners and the rendered content
//
// Element ids are the page's: postalWrap, postal, region, regionInfo, av11010ManualLocation,
// av11010Country, av11010Postal, av11010Locality, av11010Climate (plus av11010Summary,
// av11010Status and the suggestion lists av11010PostalList, av11010LocalityList).
// Hidden elements carry the `hidden` attribute. Listeners are delegated on the host.

import { html, render, nothing } from '../../vendor/lit-html/lit-html.js';
import { live } from '../../vendor/lit-html/directives/live.js';
import { COUNTRIES, CLIMATE_PROFILES } from './data.js';
import { locationText } from './messages.js';
import {
  regionOptions, regionInfo, climateSummaryKey, countryOptionValue, postalSuggestions,
  localitySuggestions,
} from './model.js';

function infoTemplate(model, t) {
  const info = regionInfo(model);
  if (info.kind === 'region') {
    return html`
      <div><b>${info.name}</b></div>
      <div>❄️ ${t('frost_last')}: <b>${info.lastFrost}</b></div>
      <div>🍂 ${t('frost_first')}: <b>${info.firstFrost}</b></div>
      <div>🌶️ ${t('warm_crops')} <b>${info.warm}</b>.</div>`;
  }
  return html`
    <div><b>${info.name}</b> · 🌶️ ${t('warm_crops')} <b>${info.warm}</b>.</div>
    <div class="loc-warn">⚠️ ${t('climate_warn')}</div>`;
}

function manualTemplate(manual, t) {
  const country = countryOptionValue(manual.country);
  return html`
    <section id="av11010ManualLocation" class="loc-manual">
      <h3 class="loc-manual-title">📍 ${t('ml_title')}</h3>
      <label class="loc-field"><span>${t('ml_country')}</span>
        <select id="av11010Country">
          ${COUNTRIES.map((c) => html`<option value=${c}>${t(`country_${c}`)}</option>`)}
        </select>
      </label>
      <label class="loc-field"><span>${t('ml_postal')}</span>
        <input id="av11010Postal" type="text" inputmode="numeric" maxlength="30" placeholder="1000"
          autocomplete="off" list="av11010PostalList" .value=${live(manual.postal)}>
      </label>
      <datalist id="av11010PostalList">
        ${postalSuggestions(country).map((s) => html`<option value=${s}></option>`)}
      </datalist>
      <label class="loc-field"><span>${t('ml_locality')}</span>
        <input id="av11010Locality" type="text" placeholder=${t('ml_locality_ph')}
          autocomplete="off" list="av11010LocalityList" .value=${live(manual.locality)}>
      </label>
      <datalist id="av11010LocalityList">
        ${localitySuggestions(country).map((s) => html`<option value=${s}></option>`)}
      </datalist>
      <label class="loc-field"><span>${t('ml_climate')}</span>
        <select id="av11010Climate">
          ${CLIMATE_PROFILES.map((c) => html`<option value=${c}>${t(`climate_${c}`)}</option>`)}
        </select>
      </label>
      <p class="loc-help">ℹ️ ${t('ml_help')}</p>
      <p id="av11010Summary" class="loc-summary">🌦️ ${t(climateSummaryKey(manual.climate))}</p>
      <p id="av11010Status" class="loc-status" role="status">${manual.status === 'synced' ? `✓ ${t('ml_synced')}` : ''}</p>
    </section>`;
}

function cardTemplate(model, showTitle) {
  const t = (key) => locationText(key, model.lang);
  const manual = model.manual && typeof model.manual === 'object' ? model.manual : null;
  return html`
    ${showTitle ? html`<h2 class="loc-title">${t('sec_location')}</h2>` : nothing}
    ${manual ? manualTemplate(manual, t) : nothing}
    <div class="loc-row" ?hidden=${!!manual}>
      <label id="postalWrap" class="loc-field" ?hidden=${model.lang !== 'si'}>
        <span>${t('postal')}</span>
        <input id="postal" type="text" maxlength="4" placeholder="1000" .value=${live(model.postal)}>
      </label>
      <label class="loc-field"><span>${t('region')}</span>
        <select id="region">
          ${regionOptions(model.lang).map((o) => html`<option value=${o.value}>${o.label}</option>`)}
        </select>
      </label>
    </div>
    <div id="regionInfo" class="loc-info" ?hidden=${!!manual}>${infoTemplate(model, t)}</div>`;
}

// A select whose value has no option shows nothing selected.
function syncSelect(el, value) {
  if (!el) return;
  if (el.value !== value) el.value = value;
  if (el.value !== value) el.selectedIndex = -1;
}

const INPUT_ACTIONS = {
  postal: (v) => ({ type: 'postalInput', text: v }),
  av11010Postal: (v) => ({ type: 'manualPostalInput', text: v }),
  av11010Locality: (v) => ({ type: 'manualLocalityInput', text: v }),
};

const CHANGE_ACTIONS = {
  region: (v) => ({ type: 'regionSelect', value: v }),
  av11010Country: (v) => ({ type: 'manualCommit', field: 'country', value: v }),
  av11010Postal: (v) => ({ type: 'manualCommit', field: 'postal', value: v }),
  av11010Locality: (v) => ({ type: 'manualCommit', field: 'locality', value: v }),
  av11010Climate: (v) => ({ type: 'manualCommit', field: 'climate', value: v }),
};

const LEAVE_ACTIONS = {
  av11010Postal: (v) => ({ type: 'manualCommit', field: 'postal', value: v, left: true }),
  av11010Locality: (v) => ({ type: 'manualCommit', field: 'locality', value: v, left: true }),
};

export function mountLocationCard(host, { getModel, dispatch, title = true } = {}) {
  if (!host || typeof getModel !== 'function' || typeof dispatch !== 'function') {
    throw new TypeError('mountLocationCard needs a host element, getModel and dispatch');
  }

  // Removing a focused field while rendering fires focusout synchronously; such events are
  // not the user's and must not start a second render inside the first.
  let rendering = false;

  function update() {
    const model = getModel();
    if (!model || rendering) return;
    rendering = true;
    try {
      render(cardTemplate(model, title), host);
      syncSelect(host.querySelector('#region'), model.selected);
      if (model.manual) {
        syncSelect(host.querySelector('#av11010Country'), countryOptionValue(model.manual.country));
        syncSelect(host.querySelector('#av11010Climate'), model.manual.climate);
      }
    } finally {
      rendering = false;
    }
  }

  function handler(table) {
    return (event) => {
      const el = event.target;
      const make = el && el.id ? table[el.id] : null;
      if (rendering || !make || !host.contains(el)) return;
      try {
        dispatch(make(el.value));
      } catch (err) {
        console.error('location: handling a change of the location card failed', err);
      }
      update();
    };
  }

  const listeners = [
    ['input', handler(INPUT_ACTIONS)],
    ['change', handler(CHANGE_ACTIONS)],
    ['focusout', handler(LEAVE_ACTIONS)],
  ];
  for (const [type, fn] of listeners) host.addEventListener(type, fn);
  update();

  return {
    update,
    destroy() {
      for (const [type, fn] of listeners) host.removeEventListener(type, fn);
      render(nothing, host);
    },
  };
}
