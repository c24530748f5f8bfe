#!/usr/bin/env bash
# The fence: fails, naming file:line, on what the layers must not do again.
#   a. a write into an entity table (a table declared in model/ or base/) from outside model/ and
#      base/ (screens, shell, printing, exchange...): the engine's insert, update, delete, create
#      and destroy calls on it, and a memcpy/memmove into its buffer. The model's operations are
#      the door. Filling fields of the buffer is not a write: it is a search key, or the record
#      handed to the owner's insert operation, which checks it.
#   b. an event loop made by hand: processEvents outside base/Messages.cpp (the pumps, one pass
#      each), WaitForMoreEvents, a one-line while loop around a pump;
#   c. extern std::function (a hook global);
#   d. a print engine including a form header;
#   e. MarquerBaseModifiee outside model/ and base/.
# Comments and string literals are not read. Tests and benchmarks are not fenced.
# Usage: Cloture.sh [source folder].
set -euo pipefail

cd "${1:-$(dirname "$0")/../..}"

dossiers=()
for d in app base components donnees exchange model platform printing screens shell; do
  [ -d "$d" ] && dossiers+=("$d")
done
[ ${#dossiers[@]} -gt 0 ] || { echo "Cloture: no source folder in $(pwd)" >&2; exit 2; }

# The entity tables: the globals "extern TypeX* TableX;" of the model's and the base's headers.
tables=$(find $(ls -d model base 2>/dev/null) -name '*.h' 2>/dev/null | sort | xargs -r cat |
         sed -nE 's/^[[:space:]]*extern[[:space:]]+[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*\*[[:space:]]*(Table[A-Za-z0-9_]+)[[:space:]]*;.*/\1/p' |
         sort -u | paste -sd '|' -)
[ -n "$tables" ] || tables='Aucune_Table_D_Entite'

fautes=$(find "${dossiers[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort |
xargs awk -v TABLES="$tables" '
function signaler(regle) {
  printf "%s:%d: %s: %s\n", FILENAME, FNR, regle, ligneBrute
}
BEGIN {
  nom = "([^A-Za-z0-9_]|$)"
  table = "(" TABLES ")" nom
  ecritures = "(^|[^A-Za-z0-9_.>:])(AjouterEnregistrements?|ModifierEnregistrement|SupprimerEnregistrement|" \
              "InsererEnregistrement|SupprimerEnregistrementsSi|CreerTable|CreerTableEntite|DetruireTable|" \
              "DetruireTableEntite)[ \t]*(<[^>]*>)?[ \t]*\\([ \t]*" table
  copies = "(^|[^A-Za-z0-9_])mem(cpy|move)[ \t]*\\([ \t]*((static|reinterpret)_cast[ \t]*<[^>]*>[ \t]*\\()*[ \t(&*]*" table
  pompe = "(processEvents|TraiterMessagesEnAttente)[ \t]*\\("
  boucle = "(^|[^A-Za-z0-9_])while[ \t]*\\(.*\\)[ \t]*((QCoreApplication|QApplication|QGuiApplication)::|qApp->)?" pompe
  formes = "^[ \t]*#[ \t]*include[ \t]*[<\"]([A-Za-z0-9_]+/)*(Ecn[A-Za-z0-9_]*|FichePrevoir|PatienterImp)\\.h[>\"]"
}
FNR == 1 {
  dansCommentaire = 0
  chemin = FILENAME
  sub(/^\.\//, "", chemin)
  dossier = chemin
  sub(/\/.*/, "", dossier)
  fichier = chemin
  sub(/.*\//, "", fichier)
  pompeAdmise = chemin == "base/Messages.cpp"
  moteur = (dossier == "printing" || chemin ~ /^donnees\/moteurs\//) && fichier ~ /^(KalPr[A-Za-z0-9_]*|Kalprutl)\.(cpp|h)$/
  modele = dossier == "model" || dossier == "base"
  ecrituresGardees = !modele
}
{
  ligneBrute = $0
  sub(/^[ \t]+/, "", ligneBrute)
  # The code of the line: char and string literals emptied, comments removed.
  reste = $0
  gsub(/\x27([^\x27\\]|\\.)*\x27/, "\x27\x27", reste)
  gsub(/"([^"\\]|\\.)*"/, "\"\"", reste)
  code = ""
  while (reste != "") {
    if (dansCommentaire) {
      p = index(reste, "*/")
      if (p == 0) { reste = ""; break }
      reste = substr(reste, p + 2)
      dansCommentaire = 0
      continue
    }
    p = index(reste, "/*")
    q = index(reste, "//")
    if (q > 0 && (p == 0 || q < p)) { code = code substr(reste, 1, q - 1); break }
    if (p > 0) {
      code = code substr(reste, 1, p - 1) " "
      reste = substr(reste, p + 2)
      dansCommentaire = 1
      continue
    }
    code = code reste
    reste = ""
  }
  # The include line is read as written: its file name is a string.
  if (moteur && $0 ~ formes) signaler("print engine includes a form header")
  if (code ~ /^[ \t]*$/) next
  if (ecrituresGardees && (code ~ ecritures || code ~ copies))
    signaler("entity table written outside the model (call the model operation)")
  if (!pompeAdmise && code ~ /(^|[^A-Za-z0-9_])processEvents[ \t]*\(/)
    signaler("processEvents outside base/Messages.cpp (use TBoucleSaisie or a QEventLoop)")
  else if (code ~ /WaitForMoreEvents/ || code ~ boucle)
    signaler("hand-made event loop (use TBoucleSaisie or a QEventLoop)")
  if (code ~ /(^|[^A-Za-z0-9_])extern[ \t]+(const[ \t]+)?std::function/)
    signaler("extern std::function (a hook global: use an interface)")
  if (!modele && code ~ /(^|[^A-Za-z0-9_])MarquerBaseModifiee[ \t]*\(/)
    signaler("MarquerBaseModifiee outside the model")
}
')

if [ -n "$fautes" ]; then
  printf '%s\n' "$fautes"
  echo "Cloture: $(wc -l <<<"$fautes") line(s) break the layering rules"
  exit 1
fi
