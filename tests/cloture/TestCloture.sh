#!/usr/bin/env bash
# The fence run on a small tree of bad and good lines. A line the fence must name ends with
# "// faute"; "// faute toutes" when only the rules still switched off name it.
set -euo pipefail
cloture="$(cd "$(dirname "$0")" && pwd)/Cloture.sh"
arbre=$(mktemp -d)
trap 'rm -rf "$arbre"' EXIT
cd "$arbre"
mkdir -p base model screens shell printing exchange components tests

cat > model/KalEleve.h <<'FIN'
extern TypeEleve* TableEleves;
extern TPile PileEleves;
FIN
cat > base/KalAnnee.h <<'FIN'
  extern   TypeAnnee *TableAnnees;  // a table of the base too
FIN
cat > screens/KalPersoLignes.h <<'FIN'
// A screen's own table, not an entity table.
extern TypeLigne* TableLignesPerso;
FIN

cat > screens/Ecritures.cpp <<'FIN'
void Ecrire(const TypeEleve& e) {
  ModifierEnregistrement(TableEleves);  // faute
  AjouterEnregistrement( TableEleves );  // faute
  if (x) SupprimerEnregistrement(TableAnnees);  // faute
  std::memcpy(static_cast<void*>(TableEleves), &e, sizeof e);  // faute
  memmove(TableEleves, &e, sizeof e);  // faute
  InsererEnregistrement(TableEleves, e);  // faute
  AjouterEnregistrements(TableEleves, lot.data(), n, sizeof(TypeEleve));  // faute
  SupprimerEnregistrementsSi(TableEleves, [](const TypeEleve&) { return true; });  // faute
  DetruireTable(TableEleves);  // faute
  MarquerBaseModifiee();  // faute toutes
}
FIN
cat > shell/Boucles.cpp <<'FIN'
extern std::function<void()> Crochet;  // faute
extern const std::function<bool(int)> Demande;  // faute
void Attendre() {
  while (!Fini) QCoreApplication::processEvents();  // faute
  qApp->processEvents(QEventLoop::WaitForMoreEvents);  // faute
  while (!Fini) TraiterMessagesEnAttente();  // faute
  boucle.processEvents(QEventLoop::AllEvents, 10);  // faute
}
FIN
cat > exchange/Import.cpp <<'FIN'
void Importer(TypeEleve& e) {
  std::memcpy(static_cast<void*>(TableEleves), &e, sizeof e);  // faute
  ModifierEnregistrement(TableEleves);  // faute
  AjouterEnregistrement(TableElevesGEP);
}
FIN
cat > components/Liste.cpp <<'FIN'
void Vider() { SupprimerEnregistrementsSi(TableAnnees, [](auto&) { return true; }); }  // faute
FIN
cat > printing/KalPrEssai.cpp <<'FIN'
#include "KalPrEssai.h"
#include "EcnPrBul.h"  // faute toutes
# include <FichePrevoir.h>  // faute toutes
#include "PatienterImp.h"  // faute toutes
#include "Kalprutl.h"
#include "EcnPrBulData.hpp"
FIN
cat > printing/Kalprutl.h <<'FIN'
#include "EcnPrLst.h"  // faute toutes
FIN

# What the fence must let through.
cat > screens/Lectures.cpp <<'FIN'
#include "EcnAffEleve.h"
uint32_t Lire(uint32_t Classe, TypeEleve& e) {
  std::memset(static_cast<void*>(TableEleves), 0, sizeof(TypeEleve));
  TableEleves->Annees[1].Classe = Classe;
  ChercherCle(TableEleves, 2);
  std::memcpy(&e, TableEleves, sizeof e);
  std::memcpy(static_cast<void*>(&e), TableEleves, sizeof e);
  ModifierEnregistrement(TableLignesPerso);
  AjouterEnregistrement(TableElevesGEP);
  ModifierEleve(3, e);
  AjouterEleve(e, Classe);
  // ModifierEnregistrement(TableEleves);
  /* MarquerBaseModifiee(); */ TraiterMessagesEnAttente();
  /* processEvents(
     while (x) processEvents();
  */
  const char* t = "ModifierEnregistrement(TableEleves) processEvents(";
  std::function<void()> rappel;
  for (int i : liste) TraiterMessagesEnAttente();
  return NumeroEnregistrement(TableEleves);
}
FIN
cat > printing/EcnPrBul.cpp <<'FIN'
#include "EcnPrBul.h"
#include "FichePrevoir.h"
FIN
cat > model/KalEleve.cpp <<'FIN'
bool AjouterEleve() {
  AjouterEnregistrement(TableEleves);
  MarquerBaseModifiee();
}
FIN
cat > base/Messages.cpp <<'FIN'
void TraiterMessagesEnAttente() { QCoreApplication::processEvents(); }
FIN
cat > tests/TestEcritures.cpp <<'FIN'
void Essai() { ModifierEnregistrement(TableEleves); QCoreApplication::processEvents(); }
FIN

echecs=0
verifier() {  # verifier <what> <expected exit code> <expected lines> <fence arguments...>
  local quoi=$1 code_attendu=$2 attendu=$3 code=0 sortie obtenu
  shift 3
  sortie=$("$cloture" "$@" "$arbre") || code=$?
  obtenu=$(sed -nE 's/^([^:]+:[0-9]+): .*/\1/p' <<<"$sortie" | LC_ALL=C sort)
  if [ "$code" -ne "$code_attendu" ] || [ "$obtenu" != "$attendu" ]; then
    echo "FAILED: $quoi (exit $code, expected $code_attendu)"
    diff <(echo "$attendu") <(echo "$obtenu") | sed 's/^</  missed:/; s/^>/  wrongly named:/' | grep -E 'missed|wrongly' || true
    echecs=$((echecs + 1))
  else
    echo "ok: $quoi"
  fi
}

toutes=$(grep -rnE '// faute( toutes)?$' --include='*.cpp' --include='*.h' . | cut -d: -f1,2 | sed 's|^\./||' | LC_ALL=C sort)
verifier "all rules" 1 "$toutes"

grep -rlE '// faute' . | xargs rm
verifier "good lines only" 0 ""

exit $((echecs > 0))
