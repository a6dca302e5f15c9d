import { html, render } from '../vendor/lit-html/lit-html.js';

render(html`<h1>🌱 Brinel</h1><p id="status">Brinel je pripravljen.</p>`, document.getElementById('app'));
