// Generates URL inputs from a fixed seed and answers, one JSON line each,
// what Node's own URL makes of them: the reference for our parser.
// Usage: node url_casos.mjs SEED COUNT
const [semilla = '1', cuantos = '3000'] = process.argv.slice(2);

// mulberry32: small, fast and the same on every machine.
let estado = Number(semilla) >>> 0;
function azar() {
  estado = (estado + 0x6d2b79f5) >>> 0;
  let t = estado;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const uno = (lista) => lista[Math.floor(azar() * lista.length)];
const quizas = (p, texto) => (azar() < p ? texto : '');

const BASES = [
  null, null,
  'http://example.com/a/b?q=1#f',
  'https://u:p@api.example.com:8443/x/y/z',
  'http://127.0.0.1:8080/api/x',
  'https://[::1]/uno/dos/',
  'mailto:alguien@example.com?subject=x',
  'foo://anfitrion/p/q',
  'ws://h/a',
];
const ESQUEMAS = ['http:', 'https:', 'HTTP:', 'hTTpS:', 'mailto:', 'MailTo:', 'foo:', 'ws:', 'wss:', 'ftp:', '', '', 'h t:', '1x:'];
const BARRAS = ['//', '//', '/', '', '///', '\\\\', '/\\', '\\'];
const USUARIOS = ['', '', '', 'user@', 'user:pass@', '@', ':@', 'u:p:q@', 'a@b@', '%40@', 'ü:ñ@', 'a b@', 'x^|`{@', ':clave@'];
const ANFITRIONES = [
  'example.com', 'EXAMPLE.com', 'localhost', 'LocalHost.', '127.0.0.1', '127.1', '0x7f.1', '0177.0.0.1',
  '0x7f000001', '2130706433', '4294967295', '4294967296', '1.2.3.4.5', '1.2.3.256', '256.1', '1.256',
  '0x100.1', '09.1', '0x', 'foo.0x', 'foo.09', 'foo.1', '1.2.3.4.', '1.2.3.4..', '[::1]', '[::]',
  '[1:2:3:4:5:6:7:8]', '[::ffff:127.0.0.1]', '[1::2::3]', '[1:2:3:4:5:6:7:8:9]', '[0:0:1:0:0:0:0:1]',
  '[1:0:0:2:0:0:0:3]', '[::1.2.3]', '[::1.2.3.04]', '[FFFF::]', '[::1', 'ex%41mple.com', 'ex%2Fample',
  'a b', 'a<b', 'a^b', 'a|b', 'a%00b', 'a\tb', 'a%25b', '%zz', 'a..b', 'a.', '.', '..', '',
  'api.morvasta.app', 'x.morvasta.app.', 'a%2Eb', 'under_score', 'a*b', "a'b", 'a"b', 'a{b}',
  'a!$&()+,;=b', '-x-', 'a%7Fb', 'a\u007fb',
];
const PUERTOS = ['', '', '', ':', ':80', ':443', ':8080', ':0', ':65535', ':65536', ':0080', ':8a', ':-1', ':21', ':99999999999'];
const RUTAS = [
  '', '/', '/a/b', '/a/../b', '/a/./b', '/a/%2e%2e/b', '/a/.%2E/b', '/a/%2E./b', '/%2e', '/%2E%2e/x',
  '/..', '/.', '/a/b/..', '/a/b/.', 'a/b', './x', '../x', '../../x', '/a b', '/a"b', '/a<b>', '/{x}',
  '/^x', '/`x', '/%', '/%zz', '/%41', '/ü', '/\\a', '/a//b', '/a/..\\b', '/😀', '/a\u0000b', '/a\u007fb',
  '/a|b', '/a;b=c', "/it's", '/api/auth/entrar', '/api/x/%2e%2e/auth/entrar', '//x', '/a/b/c/../../..',
  '/.../x', '/..%2f', '/a?', 'x@y.com', 'a b@c', '%2e%2e', '..', '.',
];
const CONSULTAS = ['', '', '?', '?a=b', '?a b', "?'x'", '?ü', '?a"b<c>', '?x=`y`', '??', '?%', '?{}', '?a\u0001b'];
const FRAGMENTOS = ['', '', '#', '#x', '#a b', '#`x`', '#ü', '#<>', '##', '#"', '#{}', '#a\u0001b'];
const ENVOLTURAS = ['', '', '', ' ', '\t', '\n', '\u0001', '\u001f ', '\r\n'];
const SOPA = ['/', '\\', '.', '%2e', '%2E', ':', '@', '?', '#', '[', ']', 'a', 'B', '1', '0x', ' ', '\t', 'ü', '%', '%41', '..'];

function compuesto() {
  let entrada = uno(ESQUEMAS) + uno(BARRAS) + uno(USUARIOS) + uno(ANFITRIONES) + uno(PUERTOS) +
    uno(RUTAS) + uno(CONSULTAS) + uno(FRAGMENTOS);
  if (azar() < 0.1) {
    // By code points, so that no surrogate pair is split.
    const codigos = Array.from(entrada);
    codigos.splice(Math.floor(azar() * (codigos.length + 1)), 0, uno(['\t', '\n', '\r']));
    entrada = codigos.join('');
  }
  return uno(ENVOLTURAS) + entrada + uno(ENVOLTURAS);
}

function sopa() {
  let entrada = quizas(0.6, uno(['http:', 'https:', 'mailto:', 'foo:', 'http://h']));
  const largo = 1 + Math.floor(azar() * 12);
  for (let i = 0; i < largo; i++) entrada += uno(SOPA);
  return entrada;
}

function atributos(url) {
  if (!url) return null;
  const { href, origin, protocol, username, password, host, hostname, port, pathname, search, hash } = url;
  return { href, origin, protocol, username, password, host, hostname, port, pathname, search, hash };
}

function intentar(entrada, base) {
  try {
    return new URL(entrada, base ?? undefined);
  } catch {
    return null;
  }
}

const salida = [];
for (let i = 0; i < Number(cuantos); i++) {
  const entrada = azar() < 0.8 ? compuesto() : sopa();
  const base = uno(BASES);
  // "file" URLs are outside what our parser takes on.
  if (/^[\s\u0000-\u001f]*file:/i.test(entrada)) continue;
  // Node 20's URL accepts "x#y" against a base with an opaque path, which
  // the standard refuses (the first code point is not "#").
  const limpia = entrada.replace(/^[\u0000-\u0020]+/, '').replace(/[\t\n\r]/g, '');
  if (base?.startsWith('mailto:') && !limpia.startsWith('#') && limpia.includes('#')) continue;
  const url = intentar(entrada, base);
  // Node 20 also drops the "/" left behind when ".." climbs above the root
  // of a non-special URL with a host ("foo://h/x/../.."); the standard
  // keeps it.
  const especial = /^(https?|wss?|ftp):$/.test(url?.protocol ?? 'http:');
  if (!especial && url.pathname === '' && /\.\.|%2e/i.test(limpia)) continue;
  salida.push(JSON.stringify({ entrada, base, esperado: atributos(url) }));
}
process.stdout.write(salida.join('\n') + '\n');
