// Translations of the built-in crops: id → language → fields. Slovenian is the
// crop record itself. The translated companion and avoid lists are for display
// only; relations are always resolved from the Slovenian fields of the record.
// The five flowers (zametnica, ognjic, kapucinka, soncnica, sivka) carry no
// translated fertiliser advice, so their Slovenian text is shown.

const t = (en, mat, sq) => Object.freeze({
  en: Object.freeze(en), mat: Object.freeze(mat), sq: Object.freeze(sq),
});

export const CROP_T = Object.freeze({
  paradiznik: t(
    { n: 'Tomato', care: 'Tie to supports, remove side-shoots regularly. Mulch against disease.', fert: 'High — compost at planting + weekly liquid feed high in K (e.g. comfrey) from flowering', companion: 'basil, marigold, carrot', avoid: 'potato, fennel' },
    { n: 'Rajčica', care: 'Vežite uz potpore i redovito uklanjajte zaperke. Malčirajte tlo protiv bolesti.', fert: 'Visoke potrebe — kompost pri sadnji + tjedno tekuće gnojivo bogato kalijem (npr. od gaveza) od cvatnje', companion: 'bosiljak, neven, mrkva', avoid: 'krumpir, komorač' },
    { n: 'Domate', care: 'Lidheni pas mbështetëseve dhe hiqni rregullisht degëzat anësore. Mulçoni tokën kundër sëmundjeve.', fert: 'Nevoja të larta — kompost gjatë mbjelljes + çdo javë pleh i lëngshëm i pasur me K (p.sh. ekstrakt kumaku) që nga lulëzimi', companion: 'borzilok, kalendula, karotë', avoid: 'patate, marathua' },
  ),
  paprika: t(
    { n: 'Pepper', care: 'Warm, sheltered spot. Stake if needed.', fert: 'Medium-high — compost + liquid feed every 10–14 days', companion: 'basil, carrot', avoid: 'bean' },
    { n: 'Paprika', care: 'Topao, zaklonjen položaj. Po potrebi potporanj.', fert: 'Srednje do visoke — kompost + tekuće gnojivo svakih 10–14 dana', companion: 'bosiljak, mrkva', avoid: 'grah' },
    { n: 'Spec', care: 'Vend i ngrohtë dhe i mbrojtur. Mbështetëse sipas nevojës.', fert: 'Mesatare deri të larta — kompost + pleh i lëngshëm çdo 10–14 ditë', companion: 'borzilok, karotë', avoid: 'fasule' },
  ),
  kumare: t(
    { n: 'Cucumber', care: 'Training it up a net saves space. Water steadily and evenly.', fert: 'High — rich, compost-rich soil + weekly liquid feed', companion: 'sweet corn, bean, dill', avoid: 'potato' },
    { n: 'Krastavac', care: 'Penjanje po mreži štedi prostor. Zalijevajte stalno i ravnomjerno.', fert: 'Visoke — tlo bogato kompostom + tjedno tekuće gnojivo', companion: 'kukuruz, grah, kopar', avoid: 'krumpir' },
    { n: 'Kastravec', care: 'Ngjitja në rrjetë kursen hapësirë. Ujitni vazhdimisht dhe në mënyrë të njëtrajtshme.', fert: 'Të larta — tokë e pasur me kompost + pleh i lëngshëm çdo javë', companion: 'misër, fasule, kopër', avoid: 'patate' },
  ),
  bucke: t(
    { n: 'Zucchini', care: 'Needs plenty of space. Picking the fruit regularly keeps it growing.', fert: 'High — plenty of compost in the planting hole', companion: 'sweet corn, bean', avoid: 'potato' },
    { n: 'Tikvica', care: 'Treba puno prostora. Redovito branje plodova potiče rast.', fert: 'Visoke — puno komposta u sadnu jamu', companion: 'kukuruz, grah', avoid: 'krumpir' },
    { n: 'Kungull i njomë', care: 'Ka nevojë për shumë hapësirë. Vjelja e rregullt e frutave nxit rritjen.', fert: 'Të larta — shumë kompost në gropën e mbjelljes', companion: 'misër, fasule', avoid: 'patate' },
  ),
  solata: t(
    { n: 'Lettuce', care: 'Sow in succession every 2–3 weeks for a steady harvest. Bolts quickly in hot weather.', fert: 'Low-medium — compost is enough', companion: 'carrot, radish, brassicas', avoid: 'parsley' },
    { n: 'Salata', care: 'Sijte u nizovima svaka 2–3 tjedna za stalnu berbu. Na vrućini brzo ide u cvat.', fert: 'Niske do srednje — kompost je dovoljan', companion: 'mrkva, rotkvica, kupusnjače', avoid: 'peršin' },
    { n: 'Marule', care: 'Mbillni me radhë çdo 2–3 javë për vjelje të vazhdueshme. Në vapë del shpejt në lule.', fert: 'Të ulëta deri mesatare — mjafton komposti', companion: 'karotë, rrepkë, lakrat', avoid: 'majdanoz' },
  ),
  korenje: t(
    { n: 'Carrot', care: 'Loose, stone-free soil. Thinning the seedlings is essential.', fert: 'Low — NO fresh manure (roots fork); only mature compost', companion: 'onion, leek, lettuce', avoid: 'dill' },
    { n: 'Mrkva', care: 'Rahlo tlo bez kamenja. Prorjeđivanje sadnica je nužno.', fert: 'Niske — NE svježi gnoj (korijen se grana); samo zreli kompost', companion: 'luk, poriluk, salata', avoid: 'kopar' },
    { n: 'Karotë', care: 'Tokë e shkrifët, pa gurë. Rrallimi i filizave është i domosdoshëm.', fert: 'Të ulëta — JO pleh të freskët (rrënjët degëzohen); vetëm kompost i pjekur', companion: 'qepë, presh, marule', avoid: 'kopër' },
  ),
  redkvica: t(
    { n: 'Radish', care: 'The fastest crop (3–5 weeks). Ideal for filling gaps.', fert: 'Low', companion: 'lettuce, carrot, cucumber', avoid: 'kale' },
    { n: 'Rotkvica', care: 'Najbrža kultura (3–5 tjedana). Idealna za popunjavanje praznina.', fert: 'Niske', companion: 'salata, mrkva, krastavac', avoid: 'kelj' },
    { n: 'Rrepkë', care: 'Kultura më e shpejtë (3–5 javë). Ideale për të mbushur boshllëqet.', fert: 'Të ulëta', companion: 'marule, karotë, kastravec', avoid: 'lakër jeshile' },
  ),
  cebula: t(
    { n: 'Onion', care: 'Grown from onion sets. Growth is over when the leaves fall over.', fert: 'Medium — compost in spring', companion: 'carrot, beetroot', avoid: 'bean, pea' },
    { n: 'Luk', care: 'Sadi se arpadžik. Rast je gotov kad lišće polegne.', fert: 'Srednje — kompost u proljeće', companion: 'mrkva, cikla', avoid: 'grah, grašak' },
    { n: 'Qepë', care: 'Mbillet me arpagjik. Rritja mbaron kur gjethet bien përtokë.', fert: 'Mesatare — kompost në pranverë', companion: 'karotë, panxhar', avoid: 'fasule, bizele' },
  ),
  cesen: t(
    { n: 'Garlic', care: 'Plant in autumn (winter garlic) for the biggest bulbs. Remove the flower stalks in spring.', fert: 'Low-medium', companion: 'tomato, carrot', avoid: 'bean, pea' },
    { n: 'Češnjak', care: 'Sadite u jesen (ozimi) za najveće glavice. U proljeće uklonite cvjetne stapke.', fert: 'Niske do srednje', companion: 'rajčica, mrkva', avoid: 'grah, grašak' },
    { n: 'Hudhër', care: 'Mbillni në vjeshtë (hudhër dimërore) për kokat më të mëdha. Në pranverë hiqni kërcejtë e luleve.', fert: 'Të ulëta deri mesatare', companion: 'domate, karotë', avoid: 'fasule, bizele' },
  ),
  por: t(
    { n: 'Leek', care: 'Earth up for a longer white shaft. Frost-hardy.', fert: 'Medium — compost', companion: 'carrot, celery', avoid: 'bean, pea' },
    { n: 'Poriluk', care: 'Zagrtanjem se dobiva duži bijeli dio. Otporan na mraz.', fert: 'Srednje — kompost', companion: 'mrkva, celer', avoid: 'grah, grašak' },
    { n: 'Presh', care: 'Mbulojeni rrënjën me dhe për një pjesë të bardhë më të gjatë. I qëndrueshëm ndaj ngricave.', fert: 'Mesatare — kompost', companion: 'karotë, selino', avoid: 'fasule, bizele' },
  ),
  krompir: t(
    { n: 'Potato', care: 'Earth up once or twice. Do not plant after tomatoes (same family).', fert: 'Medium-high — compost/well-rotted manure', companion: 'bean, kale', avoid: 'tomato, cucumber' },
    { n: 'Krumpir', care: 'Zagrnite 1–2 puta. Ne sadite nakon rajčice (ista porodica).', fert: 'Srednje do visoke — kompost/zreli stajski gnoj', companion: 'grah, kelj', avoid: 'rajčica, krastavac' },
    { n: 'Patate', care: 'Mbulojini me dhe 1–2 herë. Mos i mbillni pas domateve (e njëjta familje).', fert: 'Mesatare deri të larta — kompost/pleh i kalbur mirë', companion: 'fasule, lakër jeshile', avoid: 'domate, kastravec' },
  ),
  fizol: t(
    { n: 'Bean (bush)', care: 'Sow after the last frost. Tall types need supports.', fert: 'Low — fixes its own nitrogen; NO nitrogen fertilisers', companion: 'sweet corn, zucchini, carrot', avoid: 'onion, garlic' },
    { n: 'Grah (niski)', care: 'Sijte nakon posljednjeg mraza. Visoke sorte trebaju potpore.', fert: 'Niske — sam veže dušik; BEZ dušičnih gnojiva', companion: 'kukuruz, tikvica, mrkva', avoid: 'luk, češnjak' },
    { n: 'Fasule', care: 'Mbillni pas ngricës së fundit. Llojet e larta kanë nevojë për mbështetëse.', fert: 'Të ulëta — e lidh vetë azotin; JO plehra azotike', companion: 'misër, kungull i njomë, karotë', avoid: 'qepë, hudhër' },
  ),
  grah: t(
    { n: 'Pea', care: 'Early crop that tolerates cold. Give it supports to climb.', fert: 'Low — fixes nitrogen', companion: 'carrot, radish', avoid: 'onion, garlic' },
    { n: 'Grašak', care: 'Rana kultura, podnosi hladnoću. Potpore za penjanje.', fert: 'Niske — veže dušik', companion: 'mrkva, rotkvica', avoid: 'luk, češnjak' },
    { n: 'Bizele', care: 'Kulturë e hershme, e duron të ftohtin. Mbështetëse për t’u ngjitur.', fert: 'Të ulëta — lidh azotin', companion: 'karotë, rrepkë', avoid: 'qepë, hudhër' },
  ),
  zelje: t(
    { n: 'Cabbage', care: 'Watch out for cabbage white butterflies (use a net). Crop rotation is a must.', fert: 'High — rich soil + extra feeding', companion: 'beetroot, celery, potato', avoid: 'tomato, strawberries' },
    { n: 'Kupus', care: 'Pazite na kupusnog bijelca (mreža). Plodored je obavezan.', fert: 'Visoke — bogato tlo + prihrana', companion: 'cikla, celer, krumpir', avoid: 'rajčica, jagode' },
    { n: 'Lakër', care: 'Kujdes nga flutura e bardhë e lakrës (rrjetë). Qarkullimi i kulturave është i detyrueshëm.', fert: 'Të larta — tokë e pasur + plehërim shtesë', companion: 'panxhar, selino, patate', avoid: 'domate, luleshtrydhe' },
  ),
  brokoli: t(
    { n: 'Broccoli', care: 'After the main head it keeps cropping from side shoots. Water evenly.', fert: 'High', companion: 'celery, beetroot', avoid: 'tomato, strawberries' },
    { n: 'Brokula', care: 'Nakon glavne cvati rađa i bočnim izbojima. Ravnomjerno zalijevanje.', fert: 'Visoke', companion: 'celer, cikla', avoid: 'rajčica, jagode' },
    { n: 'Brokoli', care: 'Pas kokës kryesore jep prodhim edhe nga degëzat anësore. Ujitje e njëtrajtshme.', fert: 'Të larta', companion: 'selino, panxhar', avoid: 'domate, luleshtrydhe' },
  ),
  cvetaca: t(
    { n: 'Cauliflower', care: 'Sensitive — needs steady moisture and nutrients. Fold leaves over the head to keep it white.', fert: 'High', companion: 'celery, potato', avoid: 'tomato, strawberries' },
    { n: 'Cvjetača', care: 'Osjetljiva — treba stalnu vlagu i hranjiva. Preklopite listove preko glavice da ostane bijela.', fert: 'Visoke', companion: 'celer, krumpir', avoid: 'rajčica, jagode' },
    { n: 'Lulelakër', care: 'E ndjeshme — ka nevojë për lagështi dhe lëndë ushqyese të vazhdueshme. Palosni gjethet mbi kokë që të mbetet e bardhë.', fert: 'Të larta', companion: 'selino, patate', avoid: 'domate, luleshtrydhe' },
  ),
  rdecapesa: t(
    { n: 'Beetroot', care: 'Thin out (every "seed" gives several plants). The leaves are edible too.', fert: 'Medium', companion: 'onion, cabbage', avoid: 'bean' },
    { n: 'Cikla', care: 'Prorjeđujte (svako "sjeme" daje više biljaka). Listovi su također jestivi.', fert: 'Srednje', companion: 'luk, kupus', avoid: 'grah' },
    { n: 'Panxhar', care: 'Rralloni (çdo "farë" jep disa bimë). Edhe gjethet hahen.', fert: 'Mesatare', companion: 'qepë, lakër', avoid: 'fasule' },
  ),
  spinaca: t(
    { n: 'Spinach', care: 'Cool-season crop — spring and autumn. Bolts in hot weather.', fert: 'Medium', companion: 'strawberries, bean', avoid: '-' },
    { n: 'Špinat', care: 'Kultura hladnijeg doba — u proljeće i jesen. Na vrućini ide u cvat.', fert: 'Srednje', companion: 'jagode, grah', avoid: '-' },
    { n: 'Spinaq', care: 'Kulturë e stinës së freskët — në pranverë dhe në vjeshtë. Në vapë del në lule.', fert: 'Mesatare', companion: 'luleshtrydhe, fasule', avoid: '-' },
  ),
  blitva: t(
    { n: 'Chard', care: 'Pick the outer leaves — it keeps growing all summer. Very rewarding.', fert: 'Medium', companion: 'carrot, brassicas', avoid: '-' },
    { n: 'Blitva', care: 'Berite vanjske listove — raste cijelo ljeto. Vrlo zahvalna.', fert: 'Srednje', companion: 'mrkva, kupusnjače', avoid: '-' },
    { n: 'Pazi', care: 'Vilni gjethet e jashtme — rritet gjithë verën. Shumë bujare.', fert: 'Mesatare', companion: 'karotë, lakrat', avoid: '-' },
  ),
  cikorija: t(
    { n: 'Chicory', care: 'Sow in summer for an autumn/winter harvest. Some types are grown for forcing.', fert: 'Low-medium', companion: '-', avoid: '-' },
    { n: 'Radič', care: 'Sije se ljeti za jesensku/zimsku berbu. Neke sorte su za tjeranje.', fert: 'Niske do srednje', companion: '-', avoid: '-' },
    { n: 'Cikore', care: 'Mbillet në verë për vjelje në vjeshtë/dimër. Disa lloje rriten për zbardhje.', fert: 'Të ulëta deri mesatare', companion: '-', avoid: '-' },
  ),
  bazilika: t(
    { n: 'Basil', care: 'Warmth! Pinch out the tips for bushy growth. Excellent next to tomatoes.', fert: 'Low', companion: 'tomato, pepper', avoid: '-' },
    { n: 'Bosiljak', care: 'Toplina! Zakidajte vrhove za grmolik rast. Odličan uz rajčicu.', fert: 'Niske', companion: 'rajčica, paprika', avoid: '-' },
    { n: 'Borzilok', care: 'Ngrohtësi! Këputni majat për rritje të dendur. Shumë i mirë pranë domates.', fert: 'Të ulëta', companion: 'domate, spec', avoid: '-' },
  ),
  petersilj: t(
    { n: 'Parsley', care: 'Slow to germinate (up to 4 weeks). Biennial.', fert: 'Low', companion: 'tomato, carrot', avoid: 'lettuce' },
    { n: 'Peršin', care: 'Sporo klija (do 4 tjedna). Dvogodišnja biljka.', fert: 'Niske', companion: 'rajčica, mrkva', avoid: 'salata' },
    { n: 'Majdanoz', care: 'Mbin ngadalë (deri në 4 javë). Bimë dyvjeçare.', fert: 'Të ulëta', companion: 'domate, karotë', avoid: 'marule' },
  ),
  drobnjak: t(
    { n: 'Chives', care: 'Perennial — comes back every spring. The flowers are edible.', fert: 'Low', companion: 'carrot, tomato', avoid: 'bean, pea' },
    { n: 'Vlasac', care: 'Trajnica — vraća se svakog proljeća. Cvjetovi su jestivi.', fert: 'Niske', companion: 'mrkva, rajčica', avoid: 'grah, grašak' },
    { n: 'Qepujkë', care: 'Shumëvjeçare — rikthehet çdo pranverë. Lulet hahen.', fert: 'Të ulëta', companion: 'karotë, domate', avoid: 'fasule, bizele' },
  ),
  kopr: t(
    { n: 'Dill', care: 'Self-seeds. Attracts beneficial insects.', fert: 'Low', companion: 'cucumber, cabbage', avoid: 'carrot' },
    { n: 'Kopar', care: 'Sam se zasijava. Privlači korisne kukce.', fert: 'Niske', companion: 'krastavac, kupus', avoid: 'mrkva' },
    { n: 'Kopër', care: 'Mbillet vetë. Tërheq insekte të dobishme.', fert: 'Të ulëta', companion: 'kastravec, lakër', avoid: 'karotë' },
  ),
  rukola: t(
    { n: 'Arugula', care: 'Fast (4 weeks). Sow in succession. In hot weather it gets spicier and bolts.', fert: 'Low', companion: '-', avoid: '-' },
    { n: 'Rikula', care: 'Brza (4 tjedna). Sijte u nizovima. Na vrućini je ljuća i ide u cvat.', fert: 'Niske', companion: '-', avoid: '-' },
    { n: 'Rukola', care: 'E shpejtë (4 javë). Mbillni me radhë. Në vapë bëhet më pikante dhe del në lule.', fert: 'Të ulëta', companion: '-', avoid: '-' },
  ),
  jagode: t(
    { n: 'Strawberries', care: 'Perennial. Remove the runners, or keep them to propagate. Mulch with straw.', fert: 'Medium — berry fertiliser', companion: 'spinach, lettuce', avoid: 'cabbage' },
    { n: 'Jagode', care: 'Trajnica. Uklanjajte vriježe ili ih ostavite za razmnožavanje. Malčirajte slamom.', fert: 'Srednje — gnojivo za bobičasto voće', companion: 'špinat, salata', avoid: 'kupus' },
    { n: 'Luleshtrydhe', care: 'Shumëvjeçare. Hiqni stolonet ose mbajini për shumim. Mulçoni me kashtë.', fert: 'Mesatare — pleh për frutat e buta', companion: 'spinaq, marule', avoid: 'lakër' },
  ),
  buca: t(
    { n: 'Pumpkin', care: 'Needs a LOT of space (long vines). Can be planted at the edge of the compost heap.', fert: 'High', companion: 'sweet corn, bean', avoid: 'potato' },
    { n: 'Bundeva', care: 'Treba JAKO puno prostora (vriježe). Može se saditi uz rub kompostišta.', fert: 'Visoke', companion: 'kukuruz, grah', avoid: 'krumpir' },
    { n: 'Kungull', care: 'Ka nevojë për SHUMË hapësirë (kërcej zvarritës). Mund ta mbillni në buzë të grumbullit të kompostit.', fert: 'Të larta', companion: 'misër, fasule', avoid: 'patate' },
  ),
  zelena: t(
    { n: 'Celery', care: 'Needs constant moisture. Long growing season.', fert: 'High', companion: 'cabbage, leek, tomato', avoid: '-' },
    { n: 'Celer', care: 'Treba stalnu vlagu. Dugo razdoblje rasta.', fert: 'Visoke', companion: 'kupus, poriluk, rajčica', avoid: '-' },
    { n: 'Selino', care: 'Ka nevojë për lagështi të vazhdueshme. Periudhë e gjatë rritjeje.', fert: 'Të larta', companion: 'lakër, presh, domate', avoid: '-' },
  ),
  zametnica: t(
    { n: 'Marigold (Tagetes)', care: 'An excellent companion — repels pests and soil nematodes and attracts pollinators. Deadhead for longer flowering.', companion: 'tomato, pepper, potato, bean', avoid: '-' },
    { n: 'Kadifica (Tagetes)', care: 'Odlična pratilica — tjera štetnike i nematode u tlu, privlači oprašivače. Uklanjajte ocvale cvjetove za dužu cvatnju.', companion: 'rajčica, paprika, krumpir, grah', avoid: '-' },
    { n: 'Kadife (Tagetes)', care: 'Shoqëruese e shkëlqyer — largon dëmtuesit dhe nematodat e tokës, tërheq pjalmuesit. Hiqni lulet e vyshkura për lulëzim më të gjatë.', companion: 'domate, spec, patate, fasule', avoid: '-' },
  ),
  ognjic: t(
    { n: 'Calendula', care: 'Self-seeds and has edible flowers. Attracts beneficial insects and deters aphids.', companion: 'tomato, lettuce, cucumber', avoid: '-' },
    { n: 'Neven (Calendula)', care: 'Sam se zasijava, cvjetovi su jestivi. Privlači korisne kukce i odbija lisne uši.', companion: 'rajčica, salata, krastavac', avoid: '-' },
    { n: 'Kalendula', care: 'Mbillet vetë dhe ka lule që hahen. Tërheq insekte të dobishme dhe largon morrat e bimëve.', companion: 'domate, marule, kastravec', avoid: '-' },
  ),
  kapucinka: t(
    { n: 'Nasturtium', care: 'A natural trap for aphids (draws them away from the vegetables). Flowers and leaves are edible and peppery.', companion: 'cucumber, zucchini, tomato, bean, cabbage', avoid: '-' },
    { n: 'Dragoljub', care: 'Prirodni mamac za lisne uši (odvlači ih od povrća). Cvjetovi i listovi su jestivi i ljutkasti.', companion: 'krastavac, tikvica, rajčica, grah, kupus', avoid: '-' },
    { n: 'Nasturcë', care: 'Karrem natyral për morrat e bimëve (i largon nga perimet). Lulet dhe gjethet hahen dhe janë pikante.', companion: 'kastravec, kungull i njomë, domate, fasule, lakër', avoid: '-' },
  ),
  soncnica: t(
    { n: 'Sunflower', care: 'Tall — gives support and light shade. Attracts pollinators and birds. Can hold back the growth of some neighbours.', companion: 'cucumber, sweet corn', avoid: 'potato, bean' },
    { n: 'Suncokret', care: 'Visok — pruža potporu i laganu sjenu. Privlači oprašivače i ptice. Može usporiti rast nekih susjeda.', companion: 'krastavac, kukuruz', avoid: 'krumpir, grah' },
    { n: 'Luledielli', care: 'E lartë — jep mbështetje dhe hije të lehtë. Tërheq pjalmuesit dhe zogjtë. Mund të pengojë rritjen e disa fqinjëve.', companion: 'kastravec, misër', avoid: 'patate, fasule' },
  ),
  sivka: t(
    { n: 'Lavender', care: 'Perennial. Attracts bees, repels moths and ants. Tolerates drought.', companion: 'cabbage, carrot', avoid: '-' },
    { n: 'Lavanda', care: 'Trajnica. Privlači pčele, tjera moljce i mrave. Podnosi sušu.', companion: 'kupus, mrkva', avoid: '-' },
    { n: 'Livandë', care: 'Shumëvjeçare. Tërheq bletët, largon tenjat dhe milingonat. E duron thatësirën.', companion: 'lakër, karotë', avoid: '-' },
  ),
});

// The languages that have translation entries (Slovenian is the record itself).
export const TRANSLATED_LANGS = Object.freeze(['en', 'mat', 'sq']);
// Fields a translation entry may carry.
export const TRANSLATED_FIELDS = Object.freeze(['n', 'care', 'fert', 'companion', 'avoid']);
