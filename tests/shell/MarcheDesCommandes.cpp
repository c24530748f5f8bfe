// The walk over the screens' commands: the engine that gives each command and compares the
// tracked tables before and after, the gestures the rows share, and the school they run on.

#include "MarcheDesCommandes.h"

#include "ClavierAzerty.h"
#include "Cryptage.h"
#include "Demarrage.h"
#include "EcnAffBulletin.h"
#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeMatiere.h"
#include "EcnAffEleve.h"
#include "EcnAffInfosEleveIdent.h"
#include "EcnAffNote.h"
#include "EcnAffService.h"
#include "EcnAppreciationGenerique.h"
#include "EcnAffResultatSimulation.h"
#include "EcnAffResultatSimulationDefinition.h"
#include "EcnAffPeriode.h"
#include "EcnBulletin.h"
#include "EcnDevoir.h"
#include "EcnDonnees.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnLstProfesseur.h"
#include "EcnLstSelection.h"
#include "EcnLstService.h"
#include "KalShell.h"
#include "EcnMenus.h"
#include "EcnAppreciationGenerique.h"
#include "EcnParamAppreciation.h"
#include "EcnModelesBulletins.h"
#include "EcnMotDePasse.h"
#include "EcnOnglets.h"
#include "EcnPersoBulletin.h"
#include "EcnPrincipal.h"
#include "EcnSelection.h"
#include "EcnSousService.h"
#include "FicheSaisies.h"
#include "GenerateurEcole.h"
#include "Interaction.h"
#include "InteractionScriptee.h"
#include "KalAbsence.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalAppreciationGenerique.h"
#include "KalFamilleGenerique.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalColon.h"
#include "KalSurMatiere.h"
#include "KalMotifDAbsence.h"
#include "KalNoteDEleve.h"
#include "KalPays.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalRelationPeriodeService.h"
#include "KalResponsable.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "KalSituation.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "KalTables.h"
#include "KalTelephoneEleve.h"
#include "KalAffNote.h"
#include "KalAffService.h"
#include "KalCoefficientGeneral.h"
#include "ParamRegistre.h"
#include "Saisies.h"
#include "TableInd.h"
#include "VekMessage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <iostream>
#include <functional>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace commandes {

void Attendre(int Millisecondes) {
  QEventLoop boucle;
  QTimer::singleShot(Millisecondes, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// ---- What a command changed ----


// The cached figures of an assignment (its average and spread, worked out again whenever its
// grades are shown) are left out: only what a command stores counts.
void Empreinte::Ajouter(uint32_t Numero, const char* Octets, qsizetype Taille) {
  FTaille = Taille;
  FNumeros.push_back(Numero);
  FOctets.append(Octets, Taille);
}
void Empreinte::Reserver(std::size_t Nombre, qsizetype Taille) {
  FNumeros.reserve(Nombre);
  FOctets.reserve(static_cast<qsizetype>(Nombre) * Taille);
}
qsizetype Empreinte::Position(uint32_t Numero) const {
  const auto i = std::lower_bound(FNumeros.begin(), FNumeros.end(), Numero);
  return i != FNumeros.end() && *i == Numero ? i - FNumeros.begin() : -1;
}
QByteArray Empreinte::operator[](uint32_t Numero) const {
  const qsizetype p = Position(Numero);
  return p < 0 ? QByteArray() : QByteArray::fromRawData(FOctets.constData() + p * FTaille, FTaille);
}

Empreinte Prendre(void* Table) {
  Empreinte e;
  if (Table == nullptr) return e;
  const int32_t taille = TailleEnregistrementTable(Table);
  constexpr qsizetype moyennes = offsetof(TypeDevoir, Moyenne), chiffres = 3 * sizeof(int16_t);
  QByteArray octets(taille, 0);
  e.Reserver(NumeroMaximalTable(Table), taille);
  for (uint32_t n = 1; n <= NumeroMaximalTable(Table); ++n) {
    const void* r = EnregistrementStocke(Table, n);
    if (r == nullptr) continue;
    if (Table == TableDevoirs) {
      std::memcpy(octets.data(), r, static_cast<std::size_t>(taille));
      std::memset(octets.data() + moyennes, 0, chiffres);
      e.Ajouter(n, octets.constData(), taille);
    } else {
      e.Ajouter(n, static_cast<const char*>(r), taille);
    }
  }
  return e;
}
Ecart Comparer(const Empreinte& Avant, const Empreinte& Apres) {
  Ecart e;
  const std::vector<uint32_t>&a = Avant.Numeros(), &b = Apres.Numeros();
  const auto taille = static_cast<std::size_t>(Avant.Taille());
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i] < b[j])) {
      e.Supprimes.insert(a[i++]);
    } else if (i == a.size() || b[j] < a[i]) {
      e.Ajoutes.insert(b[j++]);
    } else {
      if (Avant.Taille() != Apres.Taille() || std::memcmp(Avant.Octets(i), Apres.Octets(j), taille) != 0) e.Modifies.insert(a[i]);
      ++i;
      ++j;
    }
  }
  return e;
}

std::string Decrire(const Ecart& E) {
  std::string s;
  const auto liste = [&s](const char* Titre, const std::set<uint32_t>& Ens) {
    if (Ens.empty()) return;
    s += std::string(" ") + Titre;
    for (uint32_t n : Ens) s += " " + std::to_string(n);
  };
  liste("ajoutés", E.Ajoutes);
  liste("supprimés", E.Supprimes);
  liste("modifiés", E.Modifies);
  return s;
}

// The tables a command of these screens may write.
struct TableSuivie {
  const char* Nom;
  void* (*Tampon)();
};
const TableSuivie TablesSuivies[] = {
    {"matières", [] { return static_cast<void*>(TableMatieres); }},
    {"sous-matières", [] { return static_cast<void*>(TableSousMatieres); }},
    {"professeurs", [] { return static_cast<void*>(TableProfesseurs); }},
    {"classes", [] { return static_cast<void*>(TableClasses); }},
    {"groupes", [] { return static_cast<void*>(TableGroupes); }},
    {"élèves", [] { return static_cast<void*>(TableEleves); }},
    {"classes des élèves", [] { return static_cast<void*>(TableRelationsClasseEleve); }},
    {"groupes des élèves", [] { return static_cast<void*>(TableRelationsGroupeEleve); }},
    {"services", [] { return static_cast<void*>(TableServices); }},
    {"devoirs", [] { return static_cast<void*>(TableDevoirs); }},
    {"appréciations", [] { return static_cast<void*>(TableAppreciations); }},
    {"simulations", [] { return static_cast<void*>(TableSimulations); }},
    {"notes", [] { return static_cast<void*>(TableNotesDEleve); }},
    {"coefficients généraux", [] { return static_cast<void*>(TableCoefficientsGeneraux); }},
    {"classes des simulations", [] { return static_cast<void*>(TableRelationsClasseSimulation); }},
    {"maquettes", [] { return static_cast<void*>(TableBulletins); }},
    {"catégories d'appréciations", [] { return static_cast<void*>(TableFamillesGeneriques); }},
    {"appréciations de la bibliothèque", [] { return static_cast<void*>(TableAppreciationsGeneriques); }},
    {"regroupements", [] { return static_cast<void*>(TableSurMatieres); }},
    {"colonnes", [] { return static_cast<void*>(TableColonnes); }},
    {"responsables", [] { return static_cast<void*>(TableResponsables); }},
    {"téléphones des élèves", [] { return static_cast<void*>(TableTelephonesEleve); }},
    {"absences", [] { return static_cast<void*>(TableAbsences); }},
    {"motifs d'absence", [] { return static_cast<void*>(TableMotifsDAbsence); }},
    {"civilités", [] { return static_cast<void*>(TableCivilites); }},
    {"situations", [] { return static_cast<void*>(TableSituations); }},
    {"énumérations", [] { return static_cast<void*>(TableEnumerations); }},
    {"établissements", [] { return static_cast<void*>(TableEtablissements); }},
    {"lieux", [] { return static_cast<void*>(TableLieux); }},
    {"pays", [] { return static_cast<void*>(TablePays); }},
    {"formations", [] { return static_cast<void*>(TableMEF); }},
    {"options des élèves", [] { return static_cast<void*>(TableRelationsMatiereEleve); }},
    {"devoirs des services", [] { return static_cast<void*>(TableRelationsDevoirService); }},
    {"périodes des services", [] { return static_cast<void*>(TableRelationsPeriodeService); }},
    {"bonus des élèves", [] { return static_cast<void*>(TableRelationsEleveService); }},
};

// ---- The walk ----


// The running in-place field, of whichever kind, or null.
QWidget* ChampEnCours() {
  if (ChampSaisieNote != nullptr && ChampSaisieNote->isVisible()) return ChampSaisieNote;
  if (ChampSimpleEnCours != nullptr && ChampSimpleEnCours->isVisible()) return ChampSimpleEnCours;
  if (TexteEnCours != nullptr && TexteEnCours->isVisible()) return TexteEnCours;
  return nullptr;
}

// A click on a grid row (the grid's own row number).
void CliquerLigne(TVekStringList* L, int32_t Ligne, int32_t X) {
  L->SetTopRow(std::max(L->FixedRows(), std::min(Ligne, L->RowCount() - 1)));
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, QPoint(X, L->CellRect(0, Ligne).top() + 5));
}
void DoubleCliquerLigne(TVekStringList* L, int32_t Ligne, int32_t X) {
  const QPoint p(X, L->CellRect(0, Ligne).top() + 5);
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
}
// The creation row (the last fixed row).
void CliquerCreation(TVekStringList* L) { CliquerLigne(L, L->FixedRows() - 1); }

void GlisserHorsDeLaListe(TVekStringList* L, int32_t Ligne) {
  ASSERT_GE(Ligne, L->FixedRows());
  L->SetTopRow(std::max(L->FixedRows(), std::min(Ligne, L->RowCount() - 1)));
  const QPoint point(10, L->CellRect(0, Ligne).top() + 5);
  const QPoint dehors(L->viewport()->width() + 40, point.y());
  QTest::mousePress(L->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseMove(L->viewport(), point + QPoint(8, 0));
  QTest::mouseMove(L->viewport(), dehors);
  QTest::mouseRelease(L->viewport(), Qt::LeftButton, {}, dehors);
}

// The grid row of a record in a resource list, 0 when not listed.
int32_t LigneGrille(const TFicheListeRessource* F, uint32_t Enregistrement) {
  const int32_t ligne = F->LigneEnregistrement(Enregistrement);
  return ligne > 0 ? ligne + F->Liste->Liste()->FixedRows() - 1 : 0;
}
// A click on the record's row of a resource list.
void Surligner(TFicheListeRessource* F, uint32_t Enregistrement) {
  const int32_t ligne = LigneGrille(F, Enregistrement);
  ASSERT_GT(ligne, 0) << "enregistrement " << Enregistrement << " absent de la liste";
  CliquerLigne(F->Liste->Liste(), ligne);
}

// A click on the group's row of the group list.
int32_t LigneGroupe(uint32_t Groupe) {
  for (std::size_t i = 0; i < TableTriGroupes.size(); ++i)
    if (TableTriGroupes[i].Numero == Groupe) return FicheListeGroupes->ListeGroupes->Liste()->FixedRows() + static_cast<int32_t>(i);
  return 0;
}
void SurlignerGroupe(uint32_t Groupe) {
  const int32_t ligne = LigneGroupe(Groupe);
  ASSERT_GT(ligne, 0) << "groupe " << Groupe << " absent de la liste";
  CliquerLigne(FicheListeGroupes->ListeGroupes->Liste(), ligne);
}


// A menu command, as from the menu, then the idle pass.
void Menu(const char* Element) {
  FicheMenus->GererInactivite();
  QAction* a = FicheMenus->Element(Element);
  ASSERT_NE(a, nullptr) << Element;
  ASSERT_TRUE(a->isEnabled()) << Element;
  a->trigger();
  Attendre(10);
  FicheMenus->GererInactivite();
}

// The tab of the RESSOURCES area, by a click on it.
void OngletDonnees(int Page) {
  ASSERT_NE(FicheDonnees, nullptr);
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(Page).center());
  ASSERT_EQ(FicheDonnees->OngletDonnees->currentIndex(), Page);
}

// A combo box's item chosen with the keyboard: the box has the focus, Down or Up until it shows.
void ChoisirAuClavier(QComboBox* Boite, const QString& Texte) {
  Boite->setFocus(Qt::OtherFocusReason);
  const int cible = Boite->findText(Texte);
  ASSERT_GE(cible, 0) << Texte.toStdString();
  for (int i = 0; i < Boite->count() && Boite->currentIndex() != cible; ++i)
    QTest::keyClick(Boite, Boite->currentIndex() < cible ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(Boite->currentIndex(), cible);
}

// The pick list's row of an element (or a heading) of that record, 0 when not listed.
int32_t LigneChoix(bool Element, uint32_t Numero) {
  for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
    if (FicheSelection->AllerALigne(r) && (TableSelection->EstElement != 0) == Element &&
        static_cast<uint32_t>(TableSelection->Numero) == Numero)
      return r;
  return 0;
}
// A click on a pick-list row (from 1).
void CliquerChoix(int32_t Ligne) {
  TVekStringList* l = FicheSelection->ListeSelection;
  const int32_t r = Ligne - 1 + l->FixedRows();
  l->SetTopRow(std::max(l->FixedRows(), r - 2));
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->CellRect(0, r).center());
}
// The rows the pick list offers to be picked.
int32_t ElementsOfferts() {
  int32_t n = 0;
  for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
    if (FicheSelection->AllerALigne(r) && TableSelection->EstElement != 0) ++n;
  return n;
}



// Links that follow their owner: a command that may write the owners may write the links of
// the owners it added, removed or changed (a new service's settings by period, an assignment
// moved with its period), and no other. The link names its owner by record number.
struct LienSuivant {
  const char* Lien;
  const char* Proprietaire;
  std::size_t Champ;  // the owner's field in the link
};
const LienSuivant LiensSuivants[] = {
    {"périodes des services", "services", offsetof(TypeRelationPeriodeService, Service)},
    {"devoirs des services", "devoirs", offsetof(TypeRelationDevoirService, Devoir)},
};

uint32_t Lire32(const QByteArray& Octets, std::size_t Position) {
  uint32_t v = 0;
  if (Octets.size() >= static_cast<qsizetype>(Position + sizeof v)) std::memcpy(&v, Octets.constData() + Position, sizeof v);
  return v;
}

// The changes of a table a command may not write, less the links of the owners it changed.
Ecart HorsLiensSuivants(const std::string& Table, const std::vector<const char*>& Touchees,
                        std::map<std::string, Empreinte>& Avant, std::map<std::string, Empreinte>& Apres,
                        std::map<std::string, Ecart>& Ecarts) {
  Ecart reste = Ecarts[Table];
  for (const LienSuivant& l : LiensSuivants) {
    if (Table != l.Lien) continue;
    bool permis = false;
    for (const char* n : Touchees) permis = permis || std::string(n) == l.Proprietaire;
    if (!permis) continue;
    std::set<uint32_t> cles;
    const Ecart& e = Ecarts[l.Proprietaire];
    for (const std::set<uint32_t>* s : {&e.Ajoutes, &e.Supprimes, &e.Modifies}) cles.insert(s->begin(), s->end());
    const auto suit = [&](const Empreinte& Cote, uint32_t n) {
      return !Cote.contains(n) || cles.contains(Lire32(Cote[n], l.Champ));
    };
    std::erase_if(reste.Ajoutes, [&](uint32_t n) { return suit(Apres[Table], n); });
    std::erase_if(reste.Supprimes, [&](uint32_t n) { return suit(Avant[Table], n); });
    std::erase_if(reste.Modifies, [&](uint32_t n) { return suit(Avant[Table], n) && suit(Apres[Table], n); });
  }
  return reste;
}

std::map<std::string, std::string> LignesEnAttente;

void FixerLignesEnAttente(std::map<std::string, std::string> Lignes) { LignesEnAttente = std::move(Lignes); }

// Runs each command with its driver: the fields typed, the pick list and the dialogs answered
// as they show; then checks what it changed and that no other table moved.
void Parcourir(const std::vector<Commande>& Commandes, InteractionScriptee& Interaction) {
  std::string laissees;
  for (const Commande& c : Commandes) {
    SCOPED_TRACE(c.Nom);
    // A row whose mend is not in is left out and named, unless asked for.
    if (const auto attente = LignesEnAttente.find(c.Nom);
        attente != LignesEnAttente.end() && qEnvironmentVariableIsEmpty("ESKOLAN_LIGNES_EN_ATTENTE")) {
      std::cout << "[ EN ATTENTE ] " << c.Nom << " : " << attente->second << std::endl;
      laissees += "\n" + attente->first + " : " + attente->second;
      continue;
    }
    Marche m;
    m.Interaction = &Interaction;
    Interaction.Messages.clear();
    Interaction.Reponses.clear();
    Interaction.ReponseParDefaut = mrOk;
    for (const TableSuivie& t : TablesSuivies) m.Avant[t.Nom] = Prendre(t.Tampon());
    // The fields, as they open in their own loop.
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      QWidget* champ = ChampEnCours();
      if (champ == nullptr || champ->property("Vu").toBool()) return;
      champ->setProperty("Vu", true);
      ++m.ChampsVus;
      if (m.AuChamp) m.AuChamp(champ);
      if (m.Champ) {
        m.Champ(champ);
      } else if (m.Frappes.empty()) {
        QTest::keyClick(champ, Qt::Key_Escape);
      } else {
        const QString t = m.Frappes.front();
        m.Frappes.pop_front();
        // Replacing with nothing: the whole text selected, then erased.
        if (m.Remplacer) QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
        if (!t.isEmpty())
          TaperAzerty(champ, t);
        else if (m.Remplacer)
          QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::keyClick(champ, Qt::Key_Return);
      }
    });
    // The pick list and the dialogs, each time one shows.
    const AuxOuvertures ouvertures([&m](QWidget* Fenetre) {
      if (auto* f = dynamic_cast<TFicheSelection*>(Fenetre)) {
        const int fois = ++m.ChoixVus;
        QTimer::singleShot(0, f, [&m, f, fois] {
          if (!f->isVisible()) return;
          if (m.Choix) {
            m.Choix(f, fois);
          } else {
            QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
          }
        });
      } else if (auto* d = qobject_cast<QDialog*>(Fenetre)) {
        ++m.DialoguesVus;
        QTimer::singleShot(0, d, [&m, d] {
          if (!d->isVisible()) return;
          if (m.Dialogue) {
            m.Dialogue(d);
          } else {
            d->reject();
          }
        });
      }
    });
    // Whatever goes wrong, nothing stays open.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ADD_FAILURE() << "la commande n'a pas rendu la main : "
                    << (modal != nullptr ? modal->metaObject()->className() : "aucune fenêtre") << ", champ "
                    << (ChampEnCours() != nullptr ? ChampEnCours()->metaObject()->className() : "aucun") << Messages(m);
      AnnulerEditionEnCoursSaisie();
      if (FicheSelection != nullptr && FicheSelection->isVisible()) FicheSelection->reject();
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    pilote.start(5);
    garde.start(10000);
    const ::testing::TestResult* resultat = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partsAvant = resultat->total_part_count();
    c.Faire(m);
    Attendre(20);
    pilote.stop();
    garde.stop();
    FicheMenus->GererInactivite();
    std::map<std::string, Empreinte> apres;
    for (const TableSuivie& t : TablesSuivies) {
      apres[t.Nom] = Prendre(t.Tampon());
      m.Ecarts[t.Nom] = Comparer(m.Avant[t.Nom], apres[t.Nom]);
    }
    bool interrompue = false;
    for (int i = partsAvant; i < resultat->total_part_count(); ++i)
      interrompue = interrompue || resultat->GetTestPartResult(i).fatally_failed();
    if (!interrompue) c.Verifier(m);
    for (const TableSuivie& t : TablesSuivies) {
      bool permise = false;
      for (const char* n : c.Touchees) permise = permise || std::string(n) == t.Nom;
      if (!permise) {
        const Ecart reste = HorsLiensSuivants(t.Nom, c.Touchees, m.Avant, apres, m.Ecarts);
        std::string octets;
        if (!reste.Modifies.empty()) {
          const uint32_t n = *reste.Modifies.begin();
          const QByteArray a = m.Avant[t.Nom][n], b = apres[t.Nom][n];
          for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) octets += " @" + std::to_string(i) + ":" + std::to_string(uint8_t(a[i])) + ">" + std::to_string(uint8_t(b[i]));
        }
        EXPECT_TRUE(reste.Vide()) << t.Nom << " :" << Decrire(reste) << octets;
      }
    }
    EXPECT_EQ(ChampEnCours(), nullptr);
  }
  if (!laissees.empty()) GTEST_SKIP() << "lignes en attente d'une correction :" << laissees;
}

// The message texts noted, joined for a failure's report.
std::string Messages(const Marche& M) {
  std::string s;
  for (const QString& t : M.Interaction->Messages) s += "\n« " + t.toStdString() + " »";
  return s;
}

// In a select-or-edit dialog, the data row (from 1) clicked, then "Valider".
void ValiderLigne(TFicheListeSelection* f, int32_t Ligne) {
  EXPECT_GT(Ligne, 0) << "ligne absente du dialogue";
  if (Ligne <= 0) return f->reject();
  TVekStringList* l = f->ListeSelection->Liste();
  CliquerLigne(l, l->FixedRows() + Ligne - 1);
  QTest::mouseClick(f->BtnValider, Qt::LeftButton);
}

// ---- The school and the program ----

QTimer* Repondre(const Entree& E) {
  auto* minuterie = new QTimer;
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [E] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* f = dynamic_cast<TFicheMotDePasse*>(modal)) {
      if (f->TypeDialogue == 1) {
        (E.Enseignant ? f->RadioEnseignant : f->RadioChef)->click();
        f->BtnOkClick();
      } else if (f->TypeDialogue == 2 && E.Enseignant && E.Homonyme > 0) {
        // The click opens the namesakes' pick list: queued, so that this timer answers it.
        if (f->property("Valide").toBool()) return;
        f->setProperty("Valide", true);
        f->UserName->setText(E.Nom);
        f->Password->setText(E.MotDePasse);
        QTimer::singleShot(0, f, [f] { f->BtnOkClick(); });
      } else if (f->TypeDialogue == 2 && E.Enseignant) {
        f->UserName->setText(E.Nom);
        f->Password->setText(E.MotDePasse);
        f->BtnOkClick();
      } else {
        f->BtnCancel->click();
      }
    } else if (auto* m = dynamic_cast<TVekMessageForm*>(modal)) {
      QTest::keyClick(m, Qt::Key_Escape);
    } else if (auto* l = dynamic_cast<TFicheListeSelection*>(modal); l != nullptr && E.Homonyme > 0) {
      ValiderLigne(l, E.Homonyme);
    } else if (auto* d = dynamic_cast<QDialog*>(modal)) {
      d->reject();
    }
  });
  minuterie->start();
  return minuterie;
}



// ---- The rows ----

// The first class of the class list.
uint32_t PremiereClasse() { return FicheListeClasses->EnregistrementLigne(1); }
uint32_t ClasseDeLEleve(uint32_t Eleve) {
  AllerAEnregistrement(TableEleves, Eleve);
  return TableEleves->Annees[1].Classe;
}
// The students of a group.
std::set<uint32_t> ElevesDuGroupe(uint32_t Groupe) {
  std::set<uint32_t> s;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableRelationsGroupeEleve); ++n)
    if (const auto* r = static_cast<const TypeRelationGroupeEleve*>(EnregistrementStocke(TableRelationsGroupeEleve, n));
        r != nullptr && r->Groupe == Groupe)
      s.insert(r->Eleve);
  return s;
}


// The second class of the class list.
uint32_t DeuxiemeClasse() { return FicheListeClasses->EnregistrementLigne(2); }

// A value given from a pick list opened by a double-click on a cell of the highlighted row:
// the first offered element other than the record's value is picked and validated; that
// record, and no other of its table, then holds it.
void DonnerParCellule(Marche& M, const ChoixDansCellule& C) {
  M.Cible = C.Cible();
  const int32_t ligne = C.Ligne(M.Cible);
  ASSERT_GT(ligne, 0);
  TVekStringList* l = C.Liste();
  CliquerLigne(l, ligne);
  const uint32_t avant = C.Valeur(M.Cible);
  M.Choix = [&M, avant](TFicheSelection* f, int Fois) {
    // Shown again (the editing goes on to the next row): closed, which ends it.
    if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    // The element is noted as the row is found: counting the rows moves the list's table. The
    // row that stands for none (key 0) is no other value.
    const int32_t lignes = FicheSelection->NombreLignesSelection();
    int32_t r = 1;
    for (; r <= lignes; ++r)
      if (FicheSelection->AllerALigne(r) && TableSelection->Numero != 0 && TableSelection->Cle != 0 &&
          static_cast<uint32_t>(TableSelection->Numero) != avant) {
        M.Choisi = static_cast<uint32_t>(TableSelection->Numero);
        break;
      }
    EXPECT_LE(r, lignes) << "rien d'autre à choisir que " << avant;
    if (r > lignes) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    CliquerChoix(r);
    QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
  };
  const int x = l->XColonneNommee(QString::fromLatin1(C.Colonne));
  ASSERT_GE(x, 0) << C.Colonne;
  DoubleCliquerLigne(l, ligne, x + C.Decalage);
}

// NOTES by class: the class, trimester 1 and the pick list's first service, by clicks.
// Without a class, the first of the list; with a teacher, one of his services.
void OuvrirNotes(uint32_t Classe) {
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotesSaisieClasse"));
  ASSERT_NE(FicheAffichageNote, nullptr);
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, Classe != 0 ? Classe : PremiereClasse()));
  ASSERT_TRUE(SelecteurPeriodeAffiche);
  ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 1")));
  TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
  ASSERT_GT(services->RowCount() - services->FixedRows(), 0) << "aucun service offert";
  for (int32_t r = services->FixedRows(); r < services->RowCount(); ++r) {
    CliquerLigne(services, r);
    ASSERT_NE(ServiceCourantSelection, 0u);
    AllerAEnregistrement(TableServices, ServiceCourantSelection);
    if (ProfesseurCourant == 0 || TableServices->Professeur == ProfesseurCourant) return;
  }
  FAIL() << "aucun service de l'enseignant offert";
}
// The grade grid's first cell: its student and assignment.
CelluleNote PremiereCellule() {
  CelluleNote c;
  AllerAPosition(ContexteGrille->Colonnes, 1, 1);
  c.Devoir = ContexteGrille->Colonnes->Devoir;
  AllerAPosition(ContexteGrille->Lignes, 2, 1);
  AllerAPosition(TableEleves, 3, ContexteGrille->Lignes->RangEleve);
  c.Eleve = NumeroEnregistrement(TableEleves);
  return c;
}
// The stored grade of a student for an assignment, 0 when none.
uint32_t NoteDe(const CelluleNote& C) {
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableNotesDEleve); ++n)
    if (const auto* r = static_cast<const TypeNoteDEleve*>(EnregistrementStocke(TableNotesDEleve, n));
        r != nullptr && r->Eleve == C.Eleve && r->Devoir == C.Devoir)
      return n;
  return 0;
}
void OuvrirPremiereCellule() {
  TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
  ASSERT_GT(grille->RowCount(), grille->FixedRows());
  ASSERT_GT(grille->ColCount(), grille->FixedCols());
  const QPoint cellule = grille->CellRect(grille->FixedCols(), grille->FixedRows()).center();
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, cellule);
  QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, cellule);
}

LigneDeService TrouverLigneService(const std::function<bool(const TypeLigneService&)>& Test) {
  LigneDeService r;
  TVekStringList* l = FicheAffichageService->ListeService->Liste();
  if (ListeServicesEcran.Lignes == nullptr) return r;
  EmpilerPositionListeServices();
  for (int32_t g = l->FixedRows(); g < l->RowCount() && r.Grille == 0; ++g) {
    const int32_t d = FicheAffichageService->LigneDonnee(g);
    if (d < 1) continue;
    AllerAPosition(ListeServicesEcran.Lignes, 1, static_cast<uint32_t>(d));
    if (StatutTable > 0 && Test(*ListeServicesEcran.Lignes)) {
      r.Grille = g;
      r.Ligne = *ListeServicesEcran.Lignes;
    }
  }
  DepilerPositionListeServices();
  return r;
}
// A plain service of a class (no group, no sub-service, no part) on the services screen by
// classes, the second class highlighted.
LigneDeService ServiceSimpleDeClasse(bool Note) {
  return TrouverLigneService([Note](const TypeLigneService& L) {
    return L.LignePrincipale != 0 && L.Service != 0 && L.Classe != 0 && L.Groupe == 0 && L.SousMatiere == 0 &&
           L.NombreSousServices == 0 && L.NombreServicesRattaches == 0 && (!Note || L.NombreDevoirs > 0);
  });
}
void OuvrirServicesDeClasse() {
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherServicesParClasses"));
  ASSERT_NE(FicheAffichageService, nullptr);
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, DeuxiemeClasse()));
}
// A double-click on a cell of the services screen, the column by name.
void DoubleCliquerService(int32_t Grille, const char* Colonne, int Decalage) {
  TVekStringList* l = FicheAffichageService->ListeService->Liste();
  const int x = l->XColonneNommee(QString::fromLatin1(Colonne));
  ASSERT_GE(x, 0) << Colonne;
  CliquerLigne(l, Grille);
  DoubleCliquerLigne(l, Grille, x + Decalage);
}

// The current simulation, as its record or its id.
bool EstSimulationCourante(uint32_t Simulation) {
  if (Simulation == SimulationCourante) return true;
  AllerAEnregistrement(TableSimulations, SimulationCourante);
  return StatutTable == StatutTrouve && TableSimulations->Identifiant == Simulation;
}

// The report-card templates tab, by a click on it.
void OuvrirMaquettes() {
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletins"));
  QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(0).center());
  ASSERT_NE(FicheAffichageModelesBulletins, nullptr);
}
// The grid row of a template (the list is in name order), 0 when not listed.
int32_t LigneMaquette(uint32_t Maquette) {
  TVekStringList* l = FicheAffichageModelesBulletins->ListeModeles;
  for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r) {
    AllerAPosition(TableBulletins, 2, static_cast<uint32_t>(r - l->FixedRows() + 1));
    if (StatutTable > 0 && NumeroEnregistrement(TableBulletins) == Maquette) return r;
  }
  return 0;
}
// A template's row pressed, dragged and dropped out of the list: the list's way to delete.
void GlisserMaquetteHorsDeLaListe(uint32_t Maquette) {
  const int32_t r = LigneMaquette(Maquette);
  ASSERT_GT(r, 0) << "maquette " << Maquette << " absente de la liste";
  GlisserHorsDeLaListe(FicheAffichageModelesBulletins->ListeModeles, r);
}
void SurlignerMaquette(uint32_t Maquette) {
  const int32_t r = LigneMaquette(Maquette);
  ASSERT_GT(r, 0) << "maquette " << Maquette << " absente de la liste";
  CliquerLigne(FicheAffichageModelesBulletins->ListeModeles, r);
}
// A template's bytes past its id and name, which a copy keeps.
QByteArray CorpsMaquette(uint32_t Maquette) {
  AllerAEnregistrement(TableBulletins, Maquette);
  const auto* d = reinterpret_cast<const char*>(TableBulletins);
  const qsizetype debut = static_cast<qsizetype>(offsetof(TypeBulletin, Nom) + sizeof(TableBulletins->Nom));
  return QByteArray(d + debut, static_cast<qsizetype>(sizeof(TypeBulletin)) - debut);
}

}  // namespace commandes

using namespace commandes;

void CommandesDesEcrans::Ecrire(const ParametresEcole& Parametres) {
  Dossier = new QTemporaryDir;
  ASSERT_TRUE(Dossier->isValid());
  Donnees = {};
  const EcoleGeneree ecole = GenererEcole(Parametres);
  Donnees.Cas = ecole.Cas;
  // A student who came without a class.
  ViderEleve(*TableEleves);
  TableEleves->Nom.Affecter(QString::fromUtf8(Parametres.EcoleReelle ? "N'Guessan" : "Arrivant"));
  TableEleves->Prenoms.Affecter(QString::fromUtf8(Parametres.EcoleReelle ? "Aya-Grâce" : "Lou"));
  ASSERT_TRUE(AjouterEleve(0u));
  Donnees.SansClasse = NumeroEnregistrement(TableEleves);
  // The teacher of the first class's first service, with a password.
  AllerAEnregistrement(TableServices, ecole.Classes.front().Services.front());
  const uint32_t prof = TableServices->Professeur;
  PremierEnregistrement(TableServices, 0);
  for (; StatutTable > 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->Professeur == prof && TableServices->Classe != 0)
      Donnees.ClassesEnseignant.insert(TableServices->Classe);
  // Every teacher in the extraction, as after "Extraire" (the pick lists of teachers show the
  // extracted ones); the second school's come extracted.
  for (uint32_t n = 2; n <= NumeroMaximalTable(TableProfesseurs); ++n) {
    if (EnregistrementStocke(TableProfesseurs, n) == nullptr) continue;
    AllerAEnregistrement(TableProfesseurs, n);
    TableProfesseurs->Extrait = 1;
    ModifierEnregistrement(TableProfesseurs);
  }
  AllerAEnregistrement(TableProfesseurs, prof);
  Donnees.Enseignant = TableProfesseurs->Nom.EnQString();
  CoderMotDePasse("SECRET", TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  ASSERT_TRUE(EcrireBase(Dossier->filePath(QStringLiteral("Ecole.kal")), false));
  LibererBase();
  FichierKAL.FixerCharge(false);
}

// The rows that fail on the second school through a fault whose mend is under way.
const std::map<std::string, std::string> LignesEnAttenteDeLEcoleReelle = {};

void CommandesDeLEcoleReelle::SetUpTestSuite() {
  Ecrire(ParametresEcoleReelle());
  FixerLignesEnAttente(LignesEnAttenteDeLEcoleReelle);
}

void CommandesDesEcrans::TearDownTestSuite() {
  delete Dossier;
  Dossier = nullptr;
}

void CommandesDesEcrans::SetUp() {
  ASSERT_TRUE(execution.isValid() && programme.isValid());
  execution.setAutoRemove(false);  // the instance lock is held until the process ends
  qputenv("XDG_RUNTIME_DIR", execution.path().toUtf8());
  FixerRepertoireProgramme(programme.path());
  Chemin = programme.filePath(QStringLiteral("Ecole.kal"));
  ASSERT_TRUE(QFile::copy(Dossier->filePath(QStringLiteral("Ecole.kal")), Chemin));
  impressionAvant = InterfaceImpression();
}

void CommandesDesEcrans::TearDown() {
  if (EcranPrincipal != nullptr) {
    interaction.ReponseParDefaut = mrNo;
    EcranPrincipal->close();
    FixerInteraction(nullptr);
    Terminer();
  }
  LibererRegistre();
  EntreeEnseignant = false;
  EntreeEnseignantDemarrage = false;
  // A teacher's session leaves him current: the next start, as a new process would, has none.
  InitialiserProfesseurCourant();
  FixerInterfaceImpression(impressionAvant);
  QDir(execution.path()).removeRecursively();
}

void CommandesDesEcrans::Lancer(const Entree& E) {
  std::unique_ptr<QTimer> minuterie(Repondre(E));
  ASSERT_TRUE(Demarrer({Chemin}));
  minuterie.reset();
  FixerInteraction(&interaction);
  ASSERT_TRUE(FichierKAL.Charge());
  EcranPrincipal->showNormal();
  EcranPrincipal->resize(1280, 1024);
  Attendre(20);
}
