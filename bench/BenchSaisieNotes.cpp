// Typing a column of grades in the grade-entry screen as a user does, Entrée after each grade, on
// schools of 2,000 to 32,000 students (25 a class) saved and opened as the program opens them:
// NOTES › Saisie par classe in a shown window, the class of the first class service chosen in
// the class list, the first of its services whose grid has an assignment in the service pick
// list, a double-click on the first student's cell of the first assignment, then for each
// student his grade typed with the keys of an AZERTY keyboard and Entrée. Each Entrée is timed
// on the system clock from the key event until the entry field is open on the next student's
// cell and the screen is painted (the events the key left pending handled): one figure per
// student but the last.
// BM_EntreeNoteSuivante: the median of a column of 25 grades typed into empty cells is the
// benchmark's time; changement_ms the median of the same grades changed. The floor, in the same
// loop: the same grades typed again unchanged (plancher_ms), the field closed and opened again,
// nothing stored nor recomputed.
#include "Bancs.h"
#include "DemarrageModele.h"
#include "GenerateurEcole.h"

#include "EcnAffNote.h"
#include "EcnDonnees.h"
#include "EcnLstClasse.h"
#include "EcnLstService.h"
#include "EcnNote.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalAffNote.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalTables.h"
#include "TableInd.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

double Mediane(std::vector<double> Valeurs) {
  if (Valeurs.empty()) return 0;
  std::sort(Valeurs.begin(), Valeurs.end());
  const std::size_t m = Valeurs.size() / 2;
  return Valeurs.size() % 2 == 1 ? Valeurs[m] : (Valeurs[m - 1] + Valeurs[m]) / 2;
}

void Touche(QWidget* W, int Cle, Qt::KeyboardModifiers Modificateurs = Qt::NoModifier, const QString& Texte = {}) {
  QKeyEvent e(QEvent::KeyPress, Cle, Modificateurs, Texte);
  QApplication::sendEvent(W, &e);
  QKeyEvent r(QEvent::KeyRelease, Cle, Modificateurs, Texte);
  QApplication::sendEvent(W, &r);
}

// Digits as an AZERTY keyboard sends them: with Shift.
void TaperAzerty(QWidget* W, const QString& Texte) {
  for (QChar c : Texte)
    Touche(W, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Comma, c.isDigit() ? Qt::ShiftModifier : Qt::NoModifier,
           QString(c));
}

// Plays the grades on each entry field that opens, and times each Entrée to the next field
// painted; once the grades are used up, Escape ends the walk.
class Pilote : public QObject {
 public:
  std::vector<QString> Notes;
  std::vector<double> Temps;

  bool eventFilter(QObject* Objet, QEvent* Evenement) override {
    if (Evenement->type() == QEvent::Show && Objet == ChampSaisieNote.data())
      QTimer::singleShot(0, this, [this] { Agir(); });
    return false;
  }

 private:
  void Agir() {
    QWidget* champ = ChampSaisieNote;
    if (champ == nullptr || !champ->isVisible()) return;
    // What the key left pending, the paint included, as the event loop would handle it next.
    QCoreApplication::sendPostedEvents();
    if (FDepart >= 0) Temps.push_back(TempsMonotone() - FDepart);
    FDepart = -1;
    if (FSuivante >= Notes.size()) {
      Touche(champ, Qt::Key_Escape);
      return;
    }
    TaperAzerty(champ, Notes[FSuivante++]);
    FDepart = TempsMonotone();
    Touche(champ, Qt::Key_Return);
  }
  std::size_t FSuivante = 0;
  double FDepart = -1;
};

// The NOTES area shown over the real class list, on the school opened last.
struct Banc {
  QTemporaryDir Dossier;
  std::unique_ptr<TZoneEcran> Notes;
  uint32_t Eleves = 0;
  uint32_t Devoir = 0;
  std::vector<uint32_t> ElevesColonne;  // the students of the grid's rows, in display order

  Banc() {
    DemarrerModele(Dossier.path());
    ProfesseurCourant = 0;
    FicheListeClasses = new TFicheListeClasses;
    InstallerListeClasses();
    for (DescripteurListeRessource& d : DescripteursListesRessources) InitialiserEnsemble(d.Selection);
    Notes = InitialiserZoneNotes();
  }

  ~Banc() {
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
  }

  // The school of Nombre students, generated, saved and opened, its grade screen shown.
  bool Ecole(uint32_t Nombre) {
    if (Eleves == Nombre) return Devoir != 0;
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
    Eleves = Nombre;
    Devoir = 0;
    ParametresEcole p{Nombre, 1};
    p.ClassesParNiveau = true;
    p.NotesDansLOrdreDeSaisie = true;
    GenererEcole(p);
    AllerAEnregistrement(TableProfesseurs, 1);
    LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
    const QString chemin = Dossier.path() + QStringLiteral("/College%1.kal").arg(Nombre);
    if (!EcrireBase(chemin, false)) return false;
    LibererBase();
    if (!OuvrirBase(chemin)) return false;
    FichierKAL.FixerCharge(true);
    if (TableColonnes == nullptr) ConstruireCatalogueColonnes();
    return Afficher();
  }

  bool Afficher() {
    LargeurClient = 1270;
    HauteurUtile = 900;
    HauteurListe = HauteurUtile - 10;
    ClasseLargeurEcran = 4;
    IndiceLargeurEcran = 3;
    ClasseHauteurEcran = 4;
    PermuterOnglet(OngletNotes, 1);
    if (FicheNotes == nullptr || FicheAffichageNote == nullptr) return false;
    QWidget* onglets = FicheNotes->OngletNotes;
    QWidget* fenetre = onglets->window();
    fenetre->resize(1280, 1000);
    onglets->setGeometry(0, 0, 1280, 1000);
    fenetre->show();
    // The class of the first class service.
    uint32_t classe = 0;
    for (uint32_t v = 1; v <= NumeroMaximalTable(TableServices) && classe == 0; ++v)
      if (const auto* s = static_cast<const TypeService*>(EnregistrementStocke(TableServices, v)); s != nullptr && s->Groupe == 0)
        classe = s->Classe;
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    AjouterElement(classe, DescripteursListesRessources[3].Selection);
    RafraichirAffichage(false, 1);
    TVekSortedStringList* choix = FicheListeServicesSelection->ListeServicesSelection;
    const int32_t lignes = choix->Liste()->RowCount() - choix->Liste()->FixedRows();
    for (int32_t d = 1; d <= lignes; ++d) {
      choix->ViderSelection();
      choix->SelectionnerLigne(static_cast<uint32_t>(d));
      ChoisirServiceCourantSelection();
      if (ServiceCourantSelection != 0 && !LigneDeTitreSelection() && ContexteGrille != nullptr &&
          ContexteGrille->Colonnes != nullptr && NombreEnregistrements(ContexteGrille->Colonnes) > 0 &&
          NombreEnregistrements(ContexteGrille->Lignes) >= 25)
        break;
    }
    if (ServiceCourantSelection == 0 || ContexteGrille == nullptr || ContexteGrille->Colonnes == nullptr ||
        NombreEnregistrements(ContexteGrille->Colonnes) == 0)
      return false;
    RetaillerGrilleNotes();
    QApplication::processEvents();
    AllerAPosition(ContexteGrille->Colonnes, 1, 1);
    Devoir = ContexteGrille->Colonnes->Devoir;
    ElevesColonne.clear();
    for (uint32_t r = 1; r <= NombreEnregistrements(ContexteGrille->Lignes); ++r) {
      AllerAPosition(ContexteGrille->Lignes, 2, r);
      AllerAPosition(TableEleves, 3, ContexteGrille->Lignes->RangEleve);
      ElevesColonne.push_back(NumeroEnregistrement(TableEleves));
    }
    return Devoir != 0;
  }

  // The first assignment's cells emptied, through the model, and the grid shown again.
  void ViderColonne() {
    for (uint32_t e : ElevesColonne) {
      bool change = false;
      EnregistrerNoteDEleve(e, Devoir, NoteSansResultat, change);
    }
    RafraichirGrilleNotes();
    QApplication::processEvents();
  }

  // The column typed from its first row with Entrée, Notes one per row; each Entrée's time.
  std::vector<double> Taper(const std::vector<QString>& Notes) {
    Pilote pilote;
    pilote.Notes = Notes;
    qApp->installEventFilter(&pilote);
    TVekStringList* l = FicheAffichageNote->ListeEleves->Liste();
    const int32_t colonne = l->PositionAffichee(5) - 1;
    const QPoint p = l->CellRect(colonne, l->FixedRows()).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    qApp->removeEventFilter(&pilote);
    QApplication::processEvents();
    return pilote.Temps;
  }
};

std::vector<QString> NotesColonne(std::size_t Nombre, int Decalage) {
  std::vector<QString> notes;
  for (std::size_t k = 0; k < Nombre; ++k) notes.push_back(QString::number(5 + (static_cast<int>(k) * 7 + Decalage) % 15));
  return notes;
}

void BM_EntreeNoteSuivante(benchmark::State& Etat) {
  Banc& b = BancUnique<Banc>();
  if (!b.Ecole(static_cast<uint32_t>(Etat.range(0)))) return Etat.SkipWithError("écran des notes non ouvert");
  const std::size_t lignes = b.ElevesColonne.size();
  std::vector<double> vides, changements, planchers;
  for (auto _ : Etat) {
    b.ViderColonne();
    const std::vector<double> vide = b.Taper(NotesColonne(lignes, 0));
    const std::vector<double> changement = b.Taper(NotesColonne(lignes, 3));
    const std::vector<double> plancher = b.Taper(NotesColonne(lignes, 3));
    if (vide.empty() || changement.empty() || plancher.empty()) return Etat.SkipWithError("colonne non saisie");
    Etat.SetIterationTime(Mediane(vide));
    vides.insert(vides.end(), vide.begin(), vide.end());
    changements.insert(changements.end(), changement.begin(), changement.end());
    planchers.insert(planchers.end(), plancher.begin(), plancher.end());
  }
  Etat.counters["entrees_par_colonne"] = static_cast<double>(vides.size()) / static_cast<double>(Etat.iterations());
  Etat.counters["vide_ms"] = Mediane(vides) * 1e3;
  Etat.counters["vide_ms_max"] = vides.empty() ? 0 : *std::max_element(vides.begin(), vides.end()) * 1e3;
  Etat.counters["changement_ms"] = Mediane(changements) * 1e3;
  Etat.counters["plancher_ms"] = Mediane(planchers) * 1e3;
  if (Mediane(planchers) > 0) Etat.counters["rapport_plancher"] = Mediane(vides) / Mediane(planchers);
}

BENCHMARK(BM_EntreeNoteSuivante)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Arg(2000)
    ->Arg(16000)
    ->Arg(32000);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
