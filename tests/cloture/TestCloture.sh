#!/usr/bin/env bash
# The fence run on a small tree of bad and good lines. A line the fence must name ends with
# "// faute" (a statement over several lines is named where its call or its loop starts);
# "// faute toutes" when only the rules still switched off name it.
set -euo pipefail
cloture="$(cd "$(dirname "$0")" && pwd)/Cloture.sh"
arbre=$(mktemp -d)
trap 'rm -rf "$arbre"' EXIT
cd "$arbre"
mkdir -p base model screens/reportcards/donnees shell printing exchange components tests outils build \
  donnees/imprimante donnees/moteurs donnees/notes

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

# The forms over several lines, qualified, aliased, in any folder.
cat > screens/Etalees.cpp <<'FIN'
void Ecrire(const TypeEleve& e) {
  ModifierEnregistrement(  // faute
      TableEleves);
  ::ModifierEnregistrement(TableEleves);  // faute
  if (x)
    ::AjouterEnregistrement<TypeAnnee>  // faute
        ( TableAnnees );
  std::memcpy(static_cast<void*>(  // faute
                  TableEleves),
              &e, sizeof e);
  const char* t = "(";
  SupprimerEnregistrementsSi(  // faute
      TableEleves, [t](const TypeEleve&) { return t[0] == ')'; });
}
FIN
cat > screens/reportcards/donnees/Perso.cpp <<'FIN'
void Regrouper() {
  EditionBase edition;  // faute
  Appliquer();
  edition.Valider();
}
FIN
cat > exchange/ImportTexte.cpp <<'FIN'
int Importer() {
  EditionBase  // faute
      edition;
  return 1'000'000;
}
FIN
cat > shell/Fermer.cpp <<'FIN'
void Fermer(TFichier* f) {
  f->FixerModifie(false);  // faute
  f
      ->FixerModifie(true);  // faute
  auto m = &MarquerBaseModifiee;  // faute
  EnUneEdition([] { return true; });  // faute
  ::EnUneEdition(  // faute
      [&] {
        Appliquer();
        return false;
      });
}
FIN
cat > outils/Outil.cpp <<'FIN'
void Reparer() {
  DetruireTable(TableAnnees);  // faute
  MarquerBaseModifiee();  // faute
  QCoreApplication::processEvents();  // faute
}
FIN
cat > outils/Outil.hpp <<'FIN'
inline void Noter() { ModifierEnregistrement(TableEleves); }  // faute
FIN
cat > shell/Pompes.cpp <<'FIN'
void Attendre() {
  while (!Fini)  // faute
    TraiterMessagesEnAttente();
  while (!Fini) {  // faute
    TraiterMessagesEnAttente();
  }
  do {  // faute
    TraiterMessagesEnAttente();
  } while (!Fini);
  do TraiterMessagesEnAttente();  // faute
  while (!Fini);
  for (;;) TraiterMessagesEnAttente();  // faute
  for (int i = 0; i < 10; ++i) {  // faute
    TraiterMessagesEnAttente();
    QThread::msleep(10);
  }
  for (int i : liste) TraiterMessagesEnAttente();  // faute
  while (TraiterMessagesEnAttente(), !Fini) {  // faute
  }
  else while (!Fini)  // faute
  {
    qApp->processEvents();  // faute
  }
  QCoreApplication::
      processEvents();  // faute
  for (;;) {  // faute
    TraiterMessagesEnAttente();
    if (Fini) break;
  }
  while (true) {  // faute
    if (Fini) {
      break;
    }
    TraiterMessagesEnAttente();
    QThread::msleep(10);
  }
  do {  // faute
    TraiterMessagesEnAttente();
    if (Fini) return false;
  } while (true);
  for (int i = 0;; ++i) {  // faute
    if (i > 100) continue;
    if (TraiterMessagesEnAttente(), Fini) break;
  }
}
FIN
cat > components/Crochets.h <<'FIN'
inline std::function<void()> CrochetEnLigne;  // faute
using TCrochet = std::function<void(int)>;
using TCrochetBis = TCrochet;
typedef std::function<void()> TCrochetAncien;
extern TCrochet CrochetAlias;  // faute
inline TCrochetBis CrochetBis = nullptr;  // faute
static std::function<bool()> CrochetFichier;  // faute
namespace {
std::function<void()> CrochetAnonyme;  // faute
}
namespace Kal {
extern  // faute
    std::function<void()> CrochetDeuxLignes;
TCrochetAncien CrochetAncien{};  // faute
std::function<void()> TFiche::CrochetStatique;  // faute
const std::function<void()> CrochetLambda = [] {  // faute
  TraiterMessagesEnAttente();
};
}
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
void Essai() { ModifierEnregistrement(TableEleves); QCoreApplication::processEvents(); EditionBase e; }
FIN
cat > screens/Boucles.cpp <<'FIN'
using TRappel = std::function<void()>;
class TFiche {
  std::function<void()> SurFin;
  TCrochet SurChange;
  TRappel SurRappel{};
};
void Appeler(const std::function<void()>& Rappel, TCrochet Autre);
std::function<void()> Fabriquer(int n);
std::function<void()> Fabriquer(int n) {
  std::function<void()> local = [] {};
  for (int i : liste) {
    Imprimer(i);
    TraiterMessagesEnAttente();
  }
  while (Suivant()) { Lire(); TraiterMessagesEnAttente(); }
  for (;;) {
    TraiterMessagesEnAttente();
    if (Fini) break;
    Imprimer(0);
  }
  while (!Fini) {
    if (Annule) {
      Arreter();
      break;
    }
    TraiterMessagesEnAttente();
  }
  for (;;) {
    if (Fini) break;
    QThread::msleep(10);
  }
  do Lire(); while (Suivant());
  char q = '"'; const char* r = R"(while (x) processEvents(); EditionBase)";
  return local;
}
FIN
mkdir -p build/outils_autogen
touch build/CMakeCache.txt
cat > build/outils_autogen/moc_Outil.cpp <<'FIN'
void Pompe() { QCoreApplication::processEvents(); ModifierEnregistrement(TableEleves); }
FIN
cat > model/KalFichier.cpp <<'FIN'
EditionBase::EditionBase() { ++Profondeur; }
void Grouper() { EditionBase edition; FixerModifie(true); }
void EnUneEdition(const std::function<bool()>& Etapes) { EditionBase edition; }
void Appliquer() { EnUneEdition([] { return true; }); }
FIN
cat > base/VclFichi.cpp <<'FIN'
void TFichier::FixerModifie(bool Valeur) { FModifie = Valeur; }
FIN

# Texts drawn on a painter: only the drawing layer (and, for now, the print engines) may.
cat > screens/Cellules.cpp <<'FIN'
void Cellule(QPainter* p, QPainter& q, const QRect& R, const QString& T) {
  p->drawText(R, Qt::AlignLeft, T);  // faute
  q.drawText(QPoint(0, 0), T);  // faute
  q
      .drawText(R.adjusted(2, 0, -2, 0), Qt::AlignCenter,  // faute
                T);
  q.drawStaticText(0, 0, QStaticText(T));  // faute
  q.drawGlyphRun(QPointF(), passage);  // faute
  EcrireTexteAligne(q, R, Qt::AlignLeft, T);
  const char* s = "p->drawText(R, 0, T)";  // drawText(
  MonDrawText(q, R);
}
FIN
cat > components/Titre.cpp <<'FIN'
void Titre(QPainter& p) { p.drawText(QRect(0, 0, 9, 9), 0, QStringLiteral("x")); }  // faute
FIN
cat > donnees/notes/Releve.cpp <<'FIN'
void Releve(QPainter& p) { p.drawText(0, 9, QString()); }  // faute
FIN
cat > donnees/imprimante/Writetxt.cpp <<'FIN'
void EcrireAvecPoliceInclinee(QPainter& p, QPoint Point, const QString& Texte) { p.drawText(Point, Texte); }
FIN
cat > donnees/moteurs/Kalprutl.cpp <<'FIN'
void Ecrire(QPainter& p, const QString& Texte) { p.drawText(QPoint(), Texte); }  // faute
FIN

echecs=0
verifier() {  # verifier <what> <expected exit code> <expected lines> <fence arguments...>
  local quoi=$1 code_attendu=$2 attendu=$3 code=0 sortie obtenu
  shift 3
  sortie=$("$cloture" "$@" "$arbre") || code=$?
  obtenu=$(sed -nE 's/^([^:]+:[0-9]+): .*/\1/p' <<<"$sortie" | LC_ALL=C sort -u)
  if [ "$code" -ne "$code_attendu" ] || [ "$obtenu" != "$attendu" ]; then
    echo "FAILED: $quoi (exit $code, expected $code_attendu)"
    diff <(echo "$attendu") <(echo "$obtenu") | sed 's/^</  missed:/; s/^>/  wrongly named:/' | grep -E 'missed|wrongly' || true
    echecs=$((echecs + 1))
  else
    echo "ok: $quoi"
  fi
}

toutes=$(grep -rnE '// faute( toutes)?$' --include='*.cpp' --include='*.h' --include='*.hpp' . | cut -d: -f1,2 | sed 's|^\./||' | LC_ALL=C sort)
verifier "all rules" 1 "$toutes"

grep -rlE '// faute' . | xargs rm
verifier "good lines only" 0 ""

exit $((echecs > 0))
