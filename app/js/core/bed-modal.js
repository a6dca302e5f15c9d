// The bed information dialog frame (#bedModal): the content comes from the
// warnings feature; a click on the backdrop, on ✕ or Escape closes it.

import { render } from '../../vendor/lit-html/lit-html.js';

const modal = () => document.getElementById('bedModal');

// content: a lit-html template (or anything lit-html renders).
export function openBedModal(content) {
  const m = modal();
  if (!m) return false;
  render(content, document.getElementById('bedModalBody'));
  m.hidden = false;
  m.classList.add('open');
  m.querySelector('.modal-close')?.focus();
  return true;
}

export function closeBedModal() {
  const m = modal();
  if (!m || m.hidden) return false;
  m.hidden = true;
  m.classList.remove('open');
  return true;
}

export function bindBedModal() {
  const m = modal();
  if (!m) return;
  m.addEventListener('click', (e) => {
    if (e.target === m || (e.target instanceof Element && e.target.closest('.modal-close'))) closeBedModal();
  });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') closeBedModal();
  });
}
