#!/usr/bin/env bash
# The fence: fails, naming file:line, on what the layers must not do again and the compiler
# cannot see. The code is read as statements (a call split over lines is one call), comments and
# string and char literals emptied, in every source folder of the tree.
#   a. a write into an entity table (a table declared in model/ or base/) from outside model/ and
#      base/: the engine's insert, update, delete, create and destroy calls on it (also written
#      ::Name), and a memcpy/memmove into its buffer. The model's operations are the door. Filling
#      fields of the buffer is not a write: it is a search key, or the record handed to the
#      owner's insert operation, which checks it.
#   b. a modified mark outside model/ and base/: EditionBase, FixerModifie, MarquerBaseModifiee,
#      and the grouped edit EnUneEdition, which marks whatever its steps did;
#   c. an event loop made by hand: processEvents outside base/Messages.cpp (the pumps, one pass
#      each), WaitForMoreEvents, a while, do or for loop that pumps in its condition or whose
#      body only pumps (and sleeps, and leaves on a test: if (...) break, continue or return,
#      braced or not);
#   d. a std::function hook: extern, or a variable of namespace scope (inline, static, a class's
#      static member defined outside it), std::function itself or an alias of it;
#   e. a print engine (KalPr*, Kalprutl) including a form header;
#   f. a text drawn straight on a painter (drawText, drawStaticText, drawTextItem, drawGlyphRun)
#      outside the drawing layer donnees/imprimante/, whose helpers fit the text to its box and
#      tell the clipping observer.
# Tests, benchmarks and build folders are not fenced.
# Usage: Cloture.sh [source folder].
set -euo pipefail

cd "${1:-$(dirname "$0")/../..}"

fichiers=()
while IFS= read -r -d '' f; do fichiers+=("${f#./}"); done < <(
  find . \( -path ./.git -o -path ./tests -o -path ./bench -o -name '*_autogen' \
            -o \( -type d -exec test -e '{}/CMakeCache.txt' \; \) \) -prune \
       -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' \
                     -o -name '*.hh' -o -name '*.inl' \) -print0 | LC_ALL=C sort -z)
[ ${#fichiers[@]} -gt 0 ] || { echo "Cloture: no source file in $(pwd)" >&2; exit 2; }

# The entity tables: the globals "extern TypeX* TableX;" of the model's and the base's headers.
tables=$(find $(ls -d model base 2>/dev/null) -name '*.h' 2>/dev/null | LC_ALL=C sort | xargs -r cat |
         sed -nE 's/^[[:space:]]*extern[[:space:]]+[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*\*[[:space:]]*(Table[A-Za-z0-9_]+)[[:space:]]*;.*/\1/p' |
         sort -u | paste -sd '|' -)
[ -n "$tables" ] || tables='Aucune_Table_D_Entite'

# The reader, shared by the two readings of the tree: the aliases of std::function, then the rules.
lecteur='
function nettoyer(s,   out, p, c, pre, q) {
  out = ""
  while (s != "") {
    if (dansCommentaire) {
      p = index(s, "*/")
      if (p == 0) return out
      s = substr(s, p + 2); dansCommentaire = 0; out = out " "
      continue
    }
    if (finBrute != "") {
      p = index(s, finBrute)
      if (p == 0) return out
      s = substr(s, p + length(finBrute)); finBrute = ""; out = out "\"\""
      continue
    }
    p = match(s, /["\047\/]/)
    if (p == 0) return out s
    c = substr(s, p, 1); pre = substr(s, 1, p - 1); s = substr(s, p)
    if (c == "/") {
      q = substr(s, 2, 1)
      if (q == "/") return out pre
      if (q == "*") { out = out pre " "; s = substr(s, 3); dansCommentaire = 1; continue }
      out = out pre "/"; s = substr(s, 2)
      continue
    }
    if (c == "\"") {
      if (pre ~ /(^|[^A-Za-z0-9_])(u8|u|U|L)?R$/) {
        q = index(s, "(")
        if (q > 0) { finBrute = ")" substr(s, 2, q - 2) "\""; out = out pre; s = substr(s, q + 1); continue }
      }
      if (match(s, /^"([^"\\]|\\.)*"/)) { out = out pre "\"\""; s = substr(s, RLENGTH + 1); continue }
      return out pre "\"\""
    }
    # A quote after a number is a digit separator.
    if ((out pre) ~ /(^|[^A-Za-z0-9_.])[0-9][A-Za-z0-9_.]*$/) { out = out pre; s = substr(s, 2); continue }
    if (match(s, /^\047([^\047\\]|\\.)*\047/)) { out = out pre "\047\047"; s = substr(s, RLENGTH + 1); continue }
    out = out pre; s = substr(s, 2)
  }
  return out
}
function ajouterTexte(t, ligne) {
  if (t == "") return
  if (nbPos == 0 || lignePos[nbPos] != ligne) { nbPos++; posDebut[nbPos] = length(enonce) + 1; lignePos[nbPos] = ligne }
  enonce = enonce t
}
function ligneDe(pos,   k) {
  pos += decalage
  for (k = nbPos; k > 1; k--) if (posDebut[k] <= pos) return lignePos[k]
  return lignePos[1]
}
# The line of what the last match found (past the one character that bounds it before).
function ligneTrouvee(texte) {
  return ligneDe(substr(texte, RSTART, 1) ~ /[A-Za-z0-9_:.]/ ? RSTART : RSTART + 1)
}
function lire(code, ligne,   p, c) {
  while (code != "") {
    p = match(code, /[;{}()]/)
    if (p == 0) { ajouterTexte(code, ligne); break }
    c = substr(code, p, 1)
    ajouterTexte(substr(code, 1, p - 1), ligne)
    code = substr(code, p + 1)
    if (c == "(") { parentheses++; ajouterTexte(c, ligne); continue }
    if (c == ")") { if (parentheses > 0) parentheses--; ajouterTexte(c, ligne); continue }
    if (parentheses > 0) { ajouterTexte(c, ligne); continue }
    terminer(c)
  }
  ajouterTexte(" ", ligne)
}
function terminer(c,   t) {
  t = enonce
  decalage = match(t, /[^ \t]/) ? RSTART - 1 : 0
  sub(/^[ \t]+/, "", t); sub(/[ \t]+$/, "", t)
  if (t != "" || c != ";") traiter(t, c)
  enonce = ""; nbPos = 0
  if (c == "{") {
    profondeur++
    genre[profondeur] = t ~ /^(inline[ \t]+)?namespace([^A-Za-z0-9_]|$)/ || t ~ /^extern[ \t]*""$/ ? "espace" : "autre"
    if (genre[profondeur] != "espace") horsEspace++
  } else if (c == "}" && profondeur > 0) {
    if (genre[profondeur] != "espace") horsEspace--
    profondeur--
  }
}
function commencerFichier() {
  chemin = FILENAME; sub(/^\.\//, "", chemin)
  dossier = chemin; sub(/\/.*/, "", dossier)
  fichier = chemin; sub(/.*\//, "", fichier)
  dansCommentaire = 0; finBrute = ""; suitePreprocesseur = 0
  enonce = ""; nbPos = 0; parentheses = 0; profondeur = 0; horsEspace = 0
  etatBoucle = 0; dansSortie = 0
  split("", brut)
  debutFichier()
}
function finirFichier() {
  if (enonce ~ /[^ \t]/) terminer(";")
}
FNR == 1 { if (NR > 1) finirFichier(); commencerFichier() }
{
  brut[FNR] = $0
  commentaireAvant = dansCommentaire || finBrute != ""
  code = nettoyer($0)
  if (!commentaireAvant && (suitePreprocesseur || code ~ /^[ \t]*#/)) {
    suitePreprocesseur = $0 ~ /\\[ \t]*$/
    preprocesseur($0, code, FNR)
    next
  }
  lire(code, FNR)
}
END { if (NR > 0) finirFichier(); fin() }
'

alias='
function debutFichier() {}
function preprocesseur(ligne, code, n) {}
function traiter(t, c,   nom, type) {
  if (t ~ /^using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=/) {
    nom = t; sub(/^using[ \t]+/, "", nom); sub(/[ \t]*=.*/, "", nom)
    type = t; sub(/^[^=]*=[ \t]*(typename[ \t]+)?/, "", type)
  } else if (t ~ /^typedef[ \t]/ && match(t, /[A-Za-z_][A-Za-z0-9_]*$/)) {
    nom = substr(t, RSTART); type = substr(t, 1, RSTART - 1); sub(/^typedef[ \t]+/, "", type)
  } else return
  sub(/^(const[ \t]+)?(::)?([A-Za-z_][A-Za-z0-9_]*[ \t]*::[ \t]*)*/, "", type)
  if (type ~ /^function[ \t]*</ && t ~ /std[ \t]*::[ \t]*function/) alias[nom] = 1
  else if (type ~ /^[A-Za-z_][A-Za-z0-9_]*[ \t]*$/) { sub(/[ \t]+$/, "", type); vers[nom] = type }
}
function fin(   change, n, liste) {
  do {
    change = 0
    for (n in vers) if (!(n in alias) && (vers[n] in alias)) { alias[n] = 1; change = 1 }
  } while (change)
  liste = ""
  for (n in alias) liste = liste (liste == "" ? "" : "|") n
  print liste
}
'

regles='
function debutFichier() {
  pompeAdmise = chemin == "base/Messages.cpp"
  moteur = fichier ~ /^(KalPr[A-Za-z0-9_]*|Kalprutl)\.(cpp|h|hpp)$/
  modele = dossier == "model" || dossier == "base"
  dessinAdmis = chemin ~ /^donnees\/imprimante\//
}
function signaler(ligne, regle,   texte, cle) {
  cle = chemin SUBSEP ligne SUBSEP regle
  if (cle in dit) return
  dit[cle] = 1
  texte = brut[ligne]; sub(/^[ \t]+/, "", texte)
  printf "%s:%d: %s: %s\n", chemin, ligne, regle, texte
}
BEGIN {
  S = "[ \t]*"
  nom = "([^A-Za-z0-9_]|$)"
  table = "(" TABLES ")" nom
  ecritures = "(^|[^A-Za-z0-9_.>:])(::" S ")?(AjouterEnregistrements?|ModifierEnregistrement|SupprimerEnregistrement|" \
              "InsererEnregistrement|SupprimerEnregistrementsSi|CreerTable|CreerTableEntite|DetruireTable|" \
              "DetruireTableEntite)" S "(<[^>]*>)?" S "\\(" S "[(&*]*" S table
  copies = "(^|[^A-Za-z0-9_.>:])(::" S ")?(std" S "::" S ")?mem(cpy|move)" S "\\(" S \
           "((static|reinterpret)_cast" S "<[^>]*>" S "\\(" S ")*[ \t(&*]*" table
  marques = "(^|[^A-Za-z0-9_])(EditionBase|FixerModifie|MarquerBaseModifiee|EnUneEdition)" nom
  pompe = "(processEvents|TraiterMessagesEnAttente)" S "\\("
  seulePompe = "^((::" S ")?(QCoreApplication|QApplication|QGuiApplication)" S "::" S "|qApp" S "->" S \
               "|[A-Za-z_][A-Za-z0-9_]*" S "(\\.|->)" S ")?" pompe ".*\\)$"
  sommeil = "^[A-Za-z0-9_:. \t>-]*(msleep|usleep|sleep_for|sleep_until|sleep|Sleep)" S "\\(.*\\)$"
  boucle = "^(else[ \t]+)?(while|for)" S "\\(|^do" nom
  quitter = "^(break|continue|return([^A-Za-z0-9_].*)?)$"
  test = "^if" S "\\(.*\\)"
  sortie = test S "(break|continue|return([^A-Za-z0-9_].*)?)$"
  fonctionStd = "(::" S ")?std" S "::" S "function" S "<"
  typeAlias = "([A-Za-z_][A-Za-z0-9_]*" S "::" S ")*(" ALIAS ")" nom
  fonction = ALIAS == "" ? fonctionStd : "(" fonctionStd "|(^|[^A-Za-z0-9_:])" typeAlias ")"
  specifieurs = "^((extern|inline|static|const|constexpr|constinit|thread_local|volatile)[ \t]+)*"
  declarateur = "[ \t]*(const[ \t]+)?[A-Za-z_][A-Za-z0-9_:]*" S "(([=[,]|\\{).*)?$"
  texteDirect = "(^|[^A-Za-z0-9_])(drawText|drawStaticText|drawTextItem|drawGlyphRun)" S "\\("
  formes = "^[ \t]*#[ \t]*include[ \t]*[<\"]([A-Za-z0-9_]+/)*(Ecn[A-Za-z0-9_]*|FichePrevoir|PatienterImp)\\.h[>\"]"
}
function preprocesseur(ligne, code, n) {
  # The include line is read as written: its file name is a string.
  if (moteur && ligne ~ formes) signaler(n, "print engine includes a form header")
  enonce = ""; nbPos = 0; decalage = 0
  ajouterTexte(code, n)
  appels(code)
  enonce = ""; nbPos = 0
}
# The calls of a statement, whatever its form.
function appels(t) {
  if (!modele && (match(t, ecritures) || match(t, copies)))
    signaler(ligneTrouvee(t), "entity table written outside the model (call the model operation)")
  if (!modele && match(t, marques))
    signaler(ligneTrouvee(t), "base marked modified outside the model (call the model operation)")
  if (!pompeAdmise && match(t, "(^|[^A-Za-z0-9_])processEvents" S "\\("))
    signaler(ligneTrouvee(t), "processEvents outside base/Messages.cpp (use TBoucleSaisie or a QEventLoop)")
  if (match(t, "(^|[^A-Za-z0-9_])WaitForMoreEvents" nom))
    signaler(ligneTrouvee(t), "hand-made event loop (use TBoucleSaisie or a QEventLoop)")
  if (!dessinAdmis && match(t, texteDirect))
    signaler(ligneTrouvee(t), "text drawn past the drawing layer (write it with a helper of donnees/imprimante/)")
  if (match(t, "(^|[^A-Za-z0-9_])extern([^A-Za-z0-9_].*)?" fonction))
    signaler(ligneTrouvee(t), "extern std::function (a hook global: use an interface)")
}
function traiter(t, c) {
  appels(t)
  # A hook: a std::function variable of namespace scope.
  if (horsEspace == 0 && (c == ";" || c == "{") &&
      (t ~ (specifieurs fonctionStd ".*>" declarateur) || (ALIAS != "" && t ~ (specifieurs typeAlias declarateur))))
    signaler(ligneDe(1), "std::function variable of namespace scope (a hook global: use an interface)")
  # Event loops: a loop pumping in its condition, or a body that only pumps (sleeps, and tests
  # whether to leave, the test braced or not).
  if (etatBoucle > 0 && dansSortie && profondeur == profondeurBoucle + 1) {
    if (c == "}" && t == "") dansSortie = 0
    else if (!(c == ";" && t ~ quitter)) etatBoucle = 0
  } else if (etatBoucle > 0 && profondeur == profondeurBoucle && !dansSortie) {
    if (c == ";" && t ~ seulePompe) etatBoucle = 2
    else if (c == ";" && t ~ sortie) { if (t ~ pompe) etatBoucle = 2 }
    else if (c == "{" && t ~ (test "$")) { dansSortie = 1; if (t ~ pompe) etatBoucle = 2 }
    else if (c == "}" && t == "" && etatBoucle == 2) signaler(ligneBoucle, "hand-made event loop (use TBoucleSaisie or a QEventLoop)")
    else if (!(c == ";" && t ~ sommeil)) etatBoucle = 0
    if (c == "}") etatBoucle = 0
  } else if (etatBoucle > 0 && c != "}") etatBoucle = 0
  if (etatBoucle == 0) dansSortie = 0
  if (match(t, boucle)) {
    if (t ~ ("(^|[^A-Za-z0-9_])" pompe)) signaler(ligneDe(1), "hand-made event loop (use TBoucleSaisie or a QEventLoop)")
    else if (c == "{") { etatBoucle = 1; dansSortie = 0; profondeurBoucle = profondeur + 1; ligneBoucle = ligneDe(1) }
  }
}
function fin() {}
'

alias_trouves=$(LC_ALL=C awk "$lecteur$alias" "${fichiers[@]}")
fautes=$(LC_ALL=C awk -v TABLES="$tables" -v ALIAS="$alias_trouves" "$lecteur$regles" "${fichiers[@]}")

if [ -n "$fautes" ]; then
  printf '%s\n' "$fautes"
  echo "Cloture: $(wc -l <<<"$fautes") statement(s) break the layering rules"
  exit 1
fi
