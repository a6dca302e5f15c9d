// Built-in reading of the journal's two reference tabs: the eight gardening
// topics of the guide tab and the outside sources of the resources tab.
// Plain data, no DOM. Every language has all eight topics; a missing language
// falls back to Slovenian.

export const GUIDE = Object.freeze({
  si: Object.freeze([
    { title: 'Priprava tal', text: 'Pred sajenjem zrahljaj tla in vdelaj 3–5 L zrelega komposta na m². Ne obdeluj mokre zemlje. Globoko rahla tla pomenijo zdrave korenine.' },
    { title: 'Kolobarjenje', text: 'Iste družine (razhudniki, kapusnice, bučnice, kobulnice) ne sadi na isto mesto 3–4 leta. Metuljnice (fižol, grah) obogatijo tla z dušikom, zato za njimi dobro uspevajo požrešne vrtnine.' },
    { title: 'Zalivanje', text: 'Zalivaj ob koreninah, ne po listih. Raje redkeje in globoko kot vsak dan po malem. Najboljši čas je zgodaj zjutraj ali zvečer, ko je izhlapevanje najmanjše.' },
    { title: 'Gnojenje in kompost', text: 'Osnova je zrel kompost. Listnata zelenjava potrebuje več dušika (npr. koprivna prevrelka), plodovke od cvetenja več kalija (gabez). Korenovk ne gnoji s svežim gnojem, ker se korenine razraščajo.' },
    { title: 'Mulčenje (zastiranje)', text: 'Plast 5–7 cm slame, pokošene trave ali listja zmanjša izhlapevanje za 30–50 %, zadržuje plevel in ohranja tla rahla. Zastirko polagaj na ogreta tla in ne tik ob stebla.' },
    { title: 'Varstvo in koristne žuželke', text: 'Cvetoče rastline (ognjič, facelija, kapucinka, kopr) privabijo opraševalce in plenilce škodljivcev, kot so pikapolonice in tenčičarice. Kemična sredstva uporabi le v skrajni sili.' },
    { title: 'Sajenje sadik', text: 'Sadike pred sajenjem utrjuj 7–10 dni: vsak dan jih za nekaj ur več postavi na prosto. Sadi v oblačnem vremenu ali zvečer in jih takoj dobro zalij.' },
    { title: 'Pobiranje in shranjevanje', text: 'Redno pobiranje spodbuja nov nastavek plodov. Korenovke in čebulnice pred shranjevanjem nekaj dni osuši na zračnem, senčnem mestu; shranjuj le zdrave, nepoškodovane plodove.' },
  ]),
  en: Object.freeze([
    { title: 'Soil preparation', text: 'Before planting, loosen the soil and work in 3–5 L of mature compost per m². Don’t work wet soil. Deep, loose soil means healthy roots.' },
    { title: 'Crop rotation', text: 'Don’t grow the same family (nightshades, brassicas, cucurbits, umbellifers) in the same spot for 3–4 years. Legumes (beans, peas) enrich the soil with nitrogen, so hungry crops do well after them.' },
    { title: 'Watering', text: 'Water at the roots, not over the leaves. Water deeply and less often rather than a little every day. The best time is early morning or evening, when evaporation is lowest.' },
    { title: 'Feeding & compost', text: 'Mature compost is the base. Leafy crops need more nitrogen (e.g. nettle tea), fruiting crops more potassium from flowering (comfrey). Don’t feed root crops with fresh manure: their roots fork.' },
    { title: 'Mulching', text: 'A 5–7 cm layer of straw, grass clippings or leaves cuts evaporation by 30–50 %, keeps weeds down and keeps the soil loose. Lay mulch on warm soil and not right against the stems.' },
    { title: 'Pests & beneficial insects', text: 'Flowering plants (marigold, phacelia, nasturtium, dill) attract pollinators and pest predators such as ladybirds and lacewings. Use chemicals only as a last resort.' },
    { title: 'Transplanting seedlings', text: 'Harden seedlings off for 7–10 days before planting: put them outside for a few hours longer each day. Plant in cloudy weather or in the evening and water them in well.' },
    { title: 'Harvest & storage', text: 'Regular picking encourages new fruit. Dry root and onion crops for a few days in an airy, shady place before storing; store only healthy, undamaged produce.' },
  ]),
  mat: Object.freeze([
    { title: 'Priprema tla', text: 'Prije sadnje rahli tlo i unesi 3–5 L zrelog komposta po m². Ne obrađuj mokru zemlju. Duboko rahlo tlo znači zdravo korijenje.' },
    { title: 'Plodored', text: 'Istu porodicu (pomoćnice, kupusnjače, tikvenjače, štitarke) ne sadi na isto mjesto 3–4 godine. Mahunarke (grah, grašak) obogaćuju tlo dušikom, pa poslije njih dobro uspijevaju zahtjevnije kulture.' },
    { title: 'Zalijevanje', text: 'Zalijevaj uz korijen, a ne po listovima. Bolje rjeđe i obilno nego svaki dan pomalo. Najbolje vrijeme je rano ujutro ili navečer, kada je isparavanje najmanje.' },
    { title: 'Gnojidba i kompost', text: 'Osnova je zreli kompost. Lisnato povrće treba više dušika (npr. macerat koprive), plodovito povrće od cvatnje više kalija (gavez). Korjenasto povrće ne gnoji svježim stajnjakom jer mu se korijen grana.' },
    { title: 'Malčiranje (zastiranje)', text: 'Sloj od 5–7 cm slame, pokošene trave ili lišća smanjuje isparavanje za 30–50 %, suzbija korov i čuva tlo rahlim. Malč stavljaj na zagrijano tlo i ne tik uz stabljike.' },
    { title: 'Zaštita i korisni kukci', text: 'Cvjetnice (neven, facelija, dragoljub, kopar) privlače oprašivače i predatore štetnika, poput bubamara i zlatooka. Kemijska sredstva koristi samo u krajnjoj nuždi.' },
    { title: 'Sadnja presadnica', text: 'Presadnice prije sadnje kali 7–10 dana: svaki dan ih ostavi vani nekoliko sati duže. Sadi po oblačnom vremenu ili navečer i odmah ih dobro zalij.' },
    { title: 'Berba i skladištenje', text: 'Redovita berba potiče nove plodove. Korjenasto povrće i luk prije skladištenja nekoliko dana suši na prozračnom, sjenovitom mjestu; skladišti samo zdrave, neoštećene plodove.' },
  ]),
  sq: Object.freeze([
    { title: 'Përgatitja e tokës', text: 'Para mbjelljes shkrifëro tokën dhe përziej 3–5 L kompost të pjekur për m². Mos e puno tokën kur është e lagur. Toka e shkrifët në thellësi do të thotë rrënjë të shëndetshme.' },
    { title: 'Qarkullimi i kulturave', text: 'Mos e mbill të njëjtën familje (solanacet, lakrat, kungujt, selinorët) në të njëjtin vend për 3–4 vjet. Bishtajoret (fasulja, bizelja) e pasurojnë tokën me azot, prandaj pas tyre rriten mirë kulturat më kërkuese.' },
    { title: 'Ujitja', text: 'Ujit pranë rrënjëve, jo mbi gjethe. Më mirë më rrallë dhe thellë sesa pak çdo ditë. Koha më e mirë është herët në mëngjes ose në mbrëmje, kur avullimi është më i vogël.' },
    { title: 'Plehërimi dhe komposti', text: 'Baza është komposti i pjekur. Perimet me gjethe kanë nevojë për më shumë azot (p.sh. lëng hithre), perimet frutore nga lulëzimi për më shumë kalium (barlopë). Mos i pleho perimet me rrënjë me pleh të freskët, sepse rrënjët degëzohen.' },
    { title: 'Mulçimi (mbulimi i tokës)', text: 'Një shtresë 5–7 cm kashtë, bar i kositur ose gjethe e ul avullimin me 30–50 %, i frenon barërat e këqija dhe e mban tokën të shkrifët. Vendose mulçin mbi tokë të ngrohur dhe jo ngjitur me kërcellin.' },
    { title: 'Mbrojtja dhe insektet e dobishme', text: 'Bimët me lule (kalendula, facelia, lulekëmborë, kopra) tërheqin pllenuesit dhe grabitqarët e dëmtuesve, si mollëkuqet dhe krahëtejdukshmet. Përdor kimikate vetëm si mjet të fundit.' },
    { title: 'Mbjellja e fidanëve', text: 'Para mbjelljes forco fidanët 7–10 ditë: çdo ditë lëri jashtë disa orë më gjatë. Mbill në mot me re ose në mbrëmje dhe ujiti mirë menjëherë.' },
    { title: 'Vjelja dhe ruajtja', text: 'Vjelja e rregullt nxit fruta të reja. Perimet me rrënjë dhe qepët thaji disa ditë në një vend të ajrosur e në hije para ruajtjes; ruaj vetëm fruta të shëndosha e të padëmtuara.' },
  ]),
});

// Outside sources. The addresses are deployment values; `group` is 'si' or
// 'intl'; `warn` adds the note that a result is not a final expert diagnosis.
export const RESOURCES = Object.freeze([
  {
    group: 'si', icon: '🌱', name: 'Zeleni svet', url: 'https://www.zelenisvet.com/',
    desc: {
      si: 'Praktični nasveti za zelenjavni vrt, setev, samooskrbo, bolezni.',
      en: 'Practical Slovenian veg-garden tips (sowing, self-sufficiency, diseases).',
      mat: 'Praktični savjeti za povrtnjak na slovenskom (sjetva, samoopskrba, bolesti).',
      sq: 'Këshilla praktike në sllovenisht për kopshtin e perimeve (mbjellja, vetëfurnizimi, sëmundjet).',
    },
  },
  {
    group: 'si', icon: '🌱', name: 'Naša super hrana — Vrt za začetnike', url: 'https://nasasuperhrana.si/',
    desc: {
      si: 'Jasen začetek za tiste, ki prvič postavljajo vrt.',
      en: 'A clear start for first-time gardeners (Slovenian).',
      mat: 'Jasan početak za one koji prvi put postavljaju vrt (na slovenskom).',
      sq: 'Një fillim i qartë për ata që ngrenë kopshtin për herë të parë (në sllovenisht).',
    },
  },
  {
    group: 'si', icon: '🐛', name: 'GOV.SI — Škodljivi organizmi rastlin', url: 'https://www.gov.si/teme/skodljivi-organizmi-rastlin/',
    desc: {
      si: 'Uraden vir za bolezni, škodljivce in karantenske organizme.',
      en: 'Official Slovenian source: plant pests, diseases, quarantine organisms.',
      mat: 'Službeni slovenski izvor: štetnici, bolesti i karantenski organizmi bilja.',
      sq: 'Burim zyrtar slloven: dëmtuesit, sëmundjet dhe organizmat e karantinës së bimëve.',
    },
  },
  {
    group: 'si', icon: '☀️', name: 'ARSO — agrometeorološka napoved', url: 'https://meteo.arso.gov.si/met/sl/agromet/',
    desc: {
      si: 'Regionalna napoved za setev, zalivanje, zmrzal, sušo (dnevno).',
      en: 'Regional agro-weather forecast (sowing, frost, drought).',
      mat: 'Regionalna agrometeorološka prognoza (sjetva, zalijevanje, mraz, suša; dnevno).',
      sq: 'Parashikim agrometeorologjik rajonal (mbjellja, ujitja, ngrica, thatësira; çdo ditë).',
    },
  },
  {
    group: 'intl', icon: '🌿', name: 'RHS Gardening Advice', url: 'https://www.rhs.org.uk/advice',
    desc: {
      si: 'Vrhunski splošni vir: rastline, zelenjava, sadno drevje, bolezni.',
      en: 'Top general advice: plants, veg, fruit trees, pests & diseases.',
      mat: 'Vrhunski opći izvor: bilje, povrće, voćke, štetnici i bolesti.',
      sq: 'Burim i përgjithshëm i shkëlqyer: bimë, perime, pemë frutore, dëmtues dhe sëmundje.',
    },
  },
  {
    group: 'intl', icon: '🛡️', name: 'RHS — Preprečevanje bolezni in škodljivcev', url: 'https://www.rhs.org.uk/prevention-protection',
    desc: {
      si: 'Praktična preventiva: razmiki, zračenje, zalivanje, higiena vrta.',
      en: 'Practical prevention: spacing, airflow, watering, garden hygiene.',
      mat: 'Praktična prevencija: razmaci, prozračivanje, zalijevanje, higijena vrta.',
      sq: 'Parandalim praktik: largësitë, ajrosja, ujitja, higjiena e kopshtit.',
    },
  },
  {
    group: 'intl', icon: '♻️', name: 'Garden Organic', url: 'https://www.gardenorganic.org.uk/expert-advice',
    desc: {
      si: 'Ekološko vrtnarjenje, kompostiranje, kolobar, sonaravne metode.',
      en: 'Organic gardening, composting, rotation, natural methods.',
      mat: 'Ekološko vrtlarstvo, kompostiranje, plodored, prirodne metode.',
      sq: 'Kopshtari organike, kompostim, qarkullim i kulturave, metoda natyrore.',
    },
  },
  {
    group: 'intl', icon: '📷', name: 'Pl@ntNet', url: 'https://identify.plantnet.org/', warn: true,
    desc: {
      si: 'Prepoznavanje rastlin s fotografijo.',
      en: 'Identify plants from a photo.',
      mat: 'Prepoznavanje biljaka s fotografije.',
      sq: 'Identifikimi i bimëve nga një fotografi.',
    },
  },
  {
    group: 'intl', icon: '🔬', name: 'EPPO Global Database', url: 'https://gd.eppo.int/',
    desc: {
      si: 'Strokovna baza: škodljivci, bolezni, invazivne vrste, latinska imena.',
      en: 'Expert database: pests, diseases, invasive species, Latin names.',
      mat: 'Stručna baza: štetnici, bolesti, invazivne vrste, latinski nazivi.',
      sq: 'Bazë ekspertësh: dëmtues, sëmundje, specie invazive, emra latinisht.',
    },
  },
].map((r) => Object.freeze({ warn: false, ...r, desc: Object.freeze(r.desc) })));
