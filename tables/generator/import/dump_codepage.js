// Dumps the single-byte tables of the npm package `codepage` as JSON: for each
// code page number an array of 256 code points, null where a byte has no
// character. Run from the folder where the package is installed.
const cptable = require(require.resolve('codepage', {paths: [process.cwd()]}));
const out = {__version__: process.argv[2] || '?'};
for (const number of Object.keys(cptable)) {
    const table = cptable[number];
    if (!table || !table.dec || Object.keys(table.dec).length !== 256) continue;
    const values = [];
    for (let b = 0; b < 256; b++) {
        const s = table.dec[b];
        values.push(s === undefined || s === '' || s === '\ufffd' ? null : s.codePointAt(0));
    }
    out[number] = values;
}
process.stdout.write(JSON.stringify(out));
