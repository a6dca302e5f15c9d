// The guide panel at the top of the planting tab and of the design tab: what
// the tab is for, that it works on its own, and whether drawn beds feed the
// planner (the link of the garden plan). Rebuilt at most once a frame when a
// tab is shown, a plan is computed, the garden plan is drawn or changed, or the
// language changes; the design tab's guide is hidden while the 3D view is shown.

import { html, render, nothing } from '../../../vendor/lit-html/lit-html.js';
import { getSite, getSession } from '../state.js';
import { workspaceText as M } from './messages.js';

const TABS = Object.freeze({
  layout: { host: 'layoutGuide', icon: '🌱', title: 'growing_title', text: 'growing_text', independent: 'growing_independent' },
  design: { host: 'designGuide', icon: '🗺️', title: 'design_title', text: 'design_text', independent: 'design_independent' },
});

function guideTemplate(tab, linked) {
  const g = TABS[tab];
  return html`<aside class="ws-guide" data-guide=${tab} data-linked=${linked ? 'true' : 'false'} aria-label=${M.t('guide_label')}>
    <span class="ws-guide-icon" aria-hidden="true">${g.icon}</span>
    <div class="ws-guide-main">
      <p class="ws-guide-title">${M.t(g.title)}</p>
      <p class="ws-guide-text">${M.t(g.text)}</p>
      <p class="ws-guide-ind">${M.t(g.independent)}</p>
    </div>
    <div class="ws-guide-rel ${linked ? 'linked' : ''}">
      <p class="ws-guide-status">${linked ? '🔗' : '↔️'} ${M.t(linked ? 'linked' : 'unlinked')}</p>
      <p>${M.t('relationship')}</p>
    </div>
  </aside>`;
}

/** Draws both guides now. */
export function renderGuides() {
  const linked = getSite().designToPlanner === true;
  for (const tab of Object.keys(TABS)) {
    const el = document.getElementById(TABS[tab].host);
    if (!el) continue;
    // no guide around the 3D view
    const hide = tab === 'design' && getSession().isoView === true;
    render(hide ? nothing : guideTemplate(tab, linked), el);
    el.hidden = hide;
  }
}

let queued = null;
/** One rebuild in the next frame, however many requests came before it. */
export function queueGuides() {
  if (queued !== null) return;
  const run = () => {
    queued = null;
    renderGuides();
  };
  queued = typeof requestAnimationFrame === 'function' ? requestAnimationFrame(run) : setTimeout(run, 0);
}
