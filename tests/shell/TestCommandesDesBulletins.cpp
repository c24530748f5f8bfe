// The report cards: their display, templates and layout, the comment entry, the library and
// the assistant, the verification.

#include "MarcheDesCommandes.h"
#include "TextesRognes.h"

#include "../components/OutilsPdf.h"

#include "EcnAffAppreciationBulletin.h"
#include "EcnAffBulletin.h"
#include "EcnAffBulletinClient.h"
#include "EcnAppreciationGenerique.h"
#include "EcnBulletin.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstSelection.h"
#include "EcnLstService.h"
#include "EcnAffPeriode.h"
#include "EcnMenus.h"
#include "EcnModelesBulletins.h"
#include "EcnPrBulletinClient.h"
#include "EcnParamAppreciation.h"
#include "EcnPersoBulletin.h"
#include "EcnSelectPeriodeBulletin.h"
#include "Interaction.h"
#include "KalAffBulletinClient.h"
#include "KalAppreciation.h"
#include "KalAppreciationGenerique.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalFamilleGenerique.h"
#include "KalFichier.h"
#include "KalPersoBulletin.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalMatiere.h"
#include "KalPeriode.h"
#include "KalSurMatiere.h"
#include "Saisies.h"
#include "KalAnnexes.h"
#include "TableInd.h"
#include "VclPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <climits>
#include <cstring>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <memory>
#include <vector>

using namespace commandes;

namespace {

// ---- Gestures of these screens ----

// A tab of the BULLETINS area, by a click on it.
void OngletBulletins(int Page) {
  // The menu is given just when the area is not built yet or is hidden; otherwise the click goes
  // straight to the tab bar. A failed assertion returns from this helper alone, so callers wrap it
  // in ASSERT_NO_FATAL_FAILURE to stop their own row.
  if (FicheBulletins == nullptr || !FicheBulletins->OngletBulletins->isVisible()) {
    ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletins"));
  }
  ASSERT_NE(FicheBulletins, nullptr);
  QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
  // Qt gives a hidden tab a null rectangle, so without this check the click below would land near
  // the corner of the bar instead of on the tab asked for.
  ASSERT_TRUE(onglets->isTabVisible(Page)) << "onglet " << Page;
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(Page).center());
  ASSERT_EQ(FicheBulletins->OngletBulletins->currentIndex(), Page);
}

// The field that opens takes this text in place of its own.
void Retaper(Marche& m, const QString& Texte) {
  // The queue is replaced, not extended: one field gets the text, and a second field opening in
  // the same row would be left by Escape. Call it before the gesture that opens the field, since
  // the text is taken as the field shows.
  m.Frappes = {Texte};
  m.Remplacer = true;
}

// The one message a row must show.
void SeulMessage(const Marche& m, const char* Texte) {
  // The whole list is compared, so a missing message, a second one or the same one shown twice
  // fails as much as a wrong text does.
  EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QString::fromUtf8(Texte)});
}

// A template's record as it stands.
TypeBulletin Maquette(uint32_t Numero) {
  // Returned by value, so the copy keeps its content when the table moves on; the call itself
  // leaves TableBulletins on this record.
  AllerAEnregistrement(TableBulletins, Numero);
  return *TableBulletins;
}

// The template named so, highlighted in the editor.
uint32_t SurlignerMaquetteNommee(const char* Nom) {
  // EXPECT and not ASSERT, because a fatal assertion of gtest needs a function returning void. The
  // row therefore goes on with 0 when the name is not found, and the caller must test the number
  // before using it.
  const uint32_t n = EnregistrementNomme(TableBulletins, &TypeBulletin::Nom, QString::fromUtf8(Nom));
  EXPECT_NE(n, 0u) << Nom;
  if (n != 0) SurlignerMaquette(n);
  return n;
}

// A click with the left button on a box of the editor (its handler runs on the press).
void Cocher(QAbstractButton* Case) {
  ASSERT_NE(Case, nullptr);
  ASSERT_TRUE(Case->isVisible());
  // Six pixels from the left edge and at mid-height is where the indicator of a box stands,
  // whatever the length of its caption or the width given to the widget.
  QTest::mouseClick(Case, Qt::LeftButton, {}, QPoint(6, Case->height() / 2));
}

// The templates tab, a name typed in the creation row.
void NouvelleMaquette(Marche& m, const QString& Nom) {
  ASSERT_NO_FATAL_FAILURE(OuvrirMaquettes());
  // The name is queued before the click, because the click opens the field and the field takes its
  // text as it shows. Remplacer is left as it is, the new row having no name to replace.
  m.Frappes = {Nom};
  CliquerCreation(FicheAffichageModelesBulletins->ListeModeles);
}
// The highlighted template's name typed over in the field of a double-click on its row.
void RenommerMaquette(Marche& m, uint32_t Numero, const char* Nom) {
  Retaper(m, QString::fromUtf8(Nom));
  // The grid row is looked up at each call from the record number: the list is in name order, so
  // creating or renaming a template can move the others.
  DoubleCliquerLigne(FicheAffichageModelesBulletins->ListeModeles, LigneMaquette(Numero));
}
// "Plan" highlighted on the templates tab; it is the row's target.
void SurlignerPlan(Marche& m) {
  ASSERT_NO_FATAL_FAILURE(OuvrirMaquettes());
  // The record is found by its name, so these rows need a template called "Plan": the first row of
  // the list creates it, and the row that renames it puts the name back.
  m.Cible = SurlignerMaquetteNommee("Plan");
  ASSERT_NE(m.Cible, 0u);
}

// The change of one template, the highlighted one, and of nothing else of its table.
void SeuleMaquetteModifiee(const Marche& m) {
  const Ecart& e = m.Changes("maquettes");
  // The exact set is compared: it fails when nothing was written, when another template was
  // written instead, and when a second one was written along with the highlighted one.
  EXPECT_EQ(e.Modifies, std::set<uint32_t>{m.Cible}) << Decrire(e) << Messages(m);
  EXPECT_TRUE(e.Ajoutes.empty() && e.Supprimes.empty()) << Decrire(e);
}

// A template row: the template "Plan" highlighted, then the gesture; the check reads the
// template before and after.
Commande SurPlan(const char* Nom, std::function<void(Marche&)> Geste,
                       std::function<void(Marche&, const TypeBulletin&, const TypeBulletin&)> Test) {
  // Builds the row around the two functions given. The gesture first highlights "Plan", which sets
  // m.Cible, and the check first proves that this record alone moved; Geste and Test can rely on
  // both. "maquettes" is the one table such a row may write.
  return {Nom, {"maquettes"},
          [Geste](Marche& m) {
            ASSERT_NO_FATAL_FAILURE(SurlignerPlan(m));
            Geste(m);
          },
          [Test](Marche& m) {
            SeuleMaquetteModifiee(m);
            TypeBulletin avant;
            // The record is rebuilt from the bytes kept before the gesture, as the table already
            // holds the new ones. The template must have been live at that time: its bytes in the
            // print are the source of the copy.
            std::memcpy(static_cast<void*>(&avant), m.Avant.at("maquettes").at(m.Cible).constData(), sizeof avant);
            Test(m, avant, Maquette(m.Cible));
          }};
}

// A box of the editor clicked on "Plan": the field it stands for reads Apres after, and Avant
// before where given; Aussi checks the rest of what the row shows.
struct CaseDePlan {
  const char* Nom;
  // A function and not a pointer: the rows are built before the walk opens the templates tab, so
  // the widget is looked up when the gesture is given.
  std::function<QAbstractButton*()> Case;
  std::function<int(const TypeBulletin&)> Champ;
  // Left empty when the row does not state the earlier value. The change is still proved, since
  // the record must differ from its bytes before the gesture.
  std::optional<int> Avant;
  int Apres;
  // Run after the field was checked, with the template as it stands after the click; the rows use
  // it for neighbouring fields that must not move and for the state of the widgets.
  std::function<void(const TypeBulletin& Apres)> Aussi = {};
};
// Same name as the helper that clicks a box, told apart by the argument: this one returns a row,
// and the row's gesture calls the other one with the box found at that moment.
Commande Cocher(const CaseDePlan& C) {
  return SurPlan(C.Nom, [Case = C.Case](Marche&) { Cocher(Case()); },
                 [C](Marche&, const TypeBulletin& Avant, const TypeBulletin& Apres) {
                   if (C.Avant) {
                     EXPECT_EQ(C.Champ(Avant), *C.Avant);
                   }
                   EXPECT_EQ(C.Champ(Apres), C.Apres);
                   if (C.Aussi) C.Aussi(Apres);
                 });
}

// A label of the editor on "Plan", typed over in the field of a double-click: the template's
// field holds the text; Aussi checks the rest of what the row shows.
struct LibelleDePlan {
  const char* Nom;
  // Looked up at the time of the gesture, for the same reason as the box of CaseDePlan: the editor
  // may not exist when the list of rows is built.
  std::function<QWidget*()> Libelle;
  const char* Texte;
  std::function<QString(const TypeBulletin&)> Champ;
  std::function<void(const Marche&)> Aussi = {};
};
Commande Taper(const LibelleDePlan& L) {
  return SurPlan(L.Nom,
                 [L](Marche& m) {
                   Retaper(m, QString::fromUtf8(L.Texte));
                   // Without a position, QTest aims at the centre of the label. The text was
                   // queued just above, so it is ready when the double-click opens the field.
                   QTest::mouseDClick(L.Libelle(), Qt::LeftButton);
                 },
                 [L](Marche& m, const TypeBulletin&, const TypeBulletin& Apres) {
                   EXPECT_EQ(L.Champ(Apres), QString::fromUtf8(L.Texte));
                   if (L.Aussi) L.Aussi(m);
                 });
}

// The period dialog, each time it shows: the period of that row (from 0) toggled, then "Fermer".
std::function<void(QDialog*)> BasculerPeriode(Marche& m, int32_t Rang) {
  // The handler keeps a reference to m, so it must not be called after the row's Marche is gone.
  // Each showing of the dialog adds one to m.Verifie, which lets a check tell one opening from
  // none or two.
  return [&m, Rang](QDialog* d) {
    auto* f = dynamic_cast<TFichePeriodeBulletin*>(d);
    // Any other dialog is rejected, so an unexpected window closes instead of holding the walk,
    // and m.Verifie does not count it.
    if (f == nullptr) return d->reject();
    ++m.Verifie;
    TVekStringList* l = f->ListePeriode->Liste();
    // Rang counts from 0 below the fixed rows, and the checks show that it is also the bit of the
    // period in the template's mask: rank 2 gives bit 2 (T2), rank 5 gives bit 5 (S1).
    CliquerLigne(l, l->FixedRows() + Rang);
    QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
  };
}

// Reads the global at each call, so a row always reaches the editor that exists when its gesture
// or its check runs.
TFicheAffichageModelesBulletins* Editeur() { return FicheAffichageModelesBulletins; }

// The order of these rows matters. The first creates "Plan", the next ones change it one after the
// other, and some need the state left before them: section B masked, the address unticked,
// orientation B masked. Moving or removing a row can break a later one.
std::vector<Commande> CommandesDesMaquettes() {
  return {
      {"Maquettes › Nouveau, nom entouré de blancs", {"maquettes"},
       [](Marche& m) { NouvelleMaquette(m, QStringLiteral("  Plan ")); },
       [](Marche& m) {
         const Ecart& e = m.Changes("maquettes");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         // The name was typed with blanks on both sides and must be stored without them; the later
         // rows look it up as plain "Plan".
         EXPECT_EQ(Maquette(*e.Ajoutes.begin()).Nom.EnQString(), QStringLiteral("Plan"));
       }},
      {"Maquettes › Nouveau, nom déjà dans la liste", {},
       [](Marche& m) { NouvelleMaquette(m, QStringLiteral("Standard")); },
       [](Marche& m) { SeulMessage(m, "Ce nom est déjà dans la liste."); }},
      {"Maquettes › renommée d'un double clic", {"maquettes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerPlan(m));
         RenommerMaquette(m, m.Cible, "Trame");
       },
       [](Marche& m) {
         SeuleMaquetteModifiee(m);
         EXPECT_EQ(Maquette(m.Cible).Nom.EnQString(), QStringLiteral("Trame"));
         // Template 1 must keep its name: this catches a rename that would fall on the first row
         // of the list instead of the highlighted one.
         EXPECT_EQ(Maquette(1).Nom.EnQString(), QStringLiteral("Standard"));
         // Back to its name for the rows that follow.
         AllerAEnregistrement(TableBulletins, m.Cible);
         // Written straight to the table and not by a gesture. It comes after the differences were
         // taken, so it is not counted as a change of this row.
         TableBulletins->Nom = "Plan";
         ModifierEnregistrement(TableBulletins);
       }},
      {"Maquettes › la première garde son nom", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMaquettes());
         ASSERT_NO_FATAL_FAILURE(SurlignerMaquette(1));
         RenommerMaquette(m, 1, "Autre");
       },
       [](Marche& m) {
         // The refusal is that no field opens on the first template at all, not that a typed name
         // is turned down; the queued text "Autre" must stay unused.
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(Maquette(1).Nom.EnQString(), QStringLiteral("Standard"));
       }},
      Cocher({"Maquettes › rubrique B des professeurs masquée",
              [] { return Editeur()->RubriquesProfesseurs[1].Case; },
              [](const TypeBulletin& b) { return int{b.RubriquesProfesseurs[1].Affichee}; }, 1, 0,
              [](const TypeBulletin& Apres) {
                // Section A must still be shown, which proves that the click reached the second
                // box alone. The label next to the box must then be disabled along with it.
                EXPECT_EQ(Apres.RubriquesProfesseurs[0].Affichee, 1);
                EXPECT_FALSE(Editeur()->RubriquesProfesseurs[1].Case->isChecked());
                EXPECT_FALSE(Editeur()->RubriquesProfesseurs[1].Libelle->isEnabled());
              }}),
      SurPlan(
          "Maquettes › rubriques A puis C, la dernière refusée",
          [](Marche&) {
            // Section B was masked by the row before, so after A is unticked C is the last one
            // shown, and unticking it must be refused. Expected at the end: A at 0, C at 1 and its
            // box still ticked.
            Cocher(Editeur()->RubriquesProfesseurs[0].Case);
            Cocher(Editeur()->RubriquesProfesseurs[2].Case);
          },
          [](Marche&, const TypeBulletin&, const TypeBulletin& Apres) {
            EXPECT_EQ(Apres.RubriquesProfesseurs[0].Affichee, 0);
            EXPECT_EQ(Apres.RubriquesProfesseurs[2].Affichee, 1);
            EXPECT_TRUE(Editeur()->RubriquesProfesseurs[2].Case->isChecked());
          }),
      Cocher({"Maquettes › rubrique générale 2 masquée",
              [] { return Editeur()->RubriquesGenerales[1].Case; },
              [](const TypeBulletin& b) { return int{b.RubriquesConseil[1].Affichee}; }, std::nullopt, 0,
              [](const TypeBulletin& Apres) {
                // The general sections 1 to 3 are entries 0 to 2 of RubriquesConseil; the
                // orientation sections A to C follow in entries 3 to 5, as the orientation rows
                // show. Here the neighbours on both sides of entry 1 must not move.
                EXPECT_EQ(Apres.RubriquesConseil[0].Affichee, 1);
                EXPECT_EQ(Apres.RubriquesConseil[2].Affichee, 1);
              }}),
      Taper({"Maquettes › libellé de la rubrique C",
             [] { return Editeur()->RubriquesProfesseurs[2].Libelle; }, "Soin",
             [](const TypeBulletin& b) { return b.RubriquesProfesseurs[2].Libelle.EnQString(); },
             [](const Marche& m) {
               // One field and no more: the label opened for typing once, and the text was not
               // typed again in a second field.
               EXPECT_EQ(m.ChampsVus, 1);
               EXPECT_EQ(Editeur()->RubriquesProfesseurs[2].Libelle->Caption(), QStringLiteral("Soin"));
             }}),
      Taper({"Maquettes › libellé de la rubrique générale 3",
             [] { return Editeur()->RubriquesGenerales[2].Libelle; }, "Bilan",
             [](const TypeBulletin& b) { return b.RubriquesConseil[2].Libelle.EnQString(); }}),
      Cocher({"Maquettes › les coefficients", [] { return Editeur()->OptionsColonnes[2]; },
              [](const TypeBulletin& b) { return int{b.AfficherCoefficients}; }, 0, 1,
              [](const TypeBulletin&) { EXPECT_TRUE(Editeur()->OptionsColonnes[2]->isChecked()); }}),
      Cocher({"Maquettes › les moyennes sup et inf", [] { return Editeur()->OptionsColonnes[4]; },
              [](const TypeBulletin& b) { return int{b.AfficherMoyennesInfSup}; }, 1, 0}),
      Cocher({"Maquettes › option d'en-tête Date", [] { return Editeur()->OptionsEntete[4]; },
              [](const TypeBulletin& b) { return int{b.AfficherDate}; }, std::nullopt, 1,
              [](const TypeBulletin& Apres) { EXPECT_EQ(Apres.AfficherNaissance, 1); }}),
      Cocher({"Maquettes › option d'en-tête Redoublant", [] { return Editeur()->OptionsEntete[1]; },
              [](const TypeBulletin& b) { return int{b.AfficherRedoublant}; }, std::nullopt, 0}),
      Cocher({"Maquettes › adresse d'envoi", [] { return Editeur()->CheckBoxAdresseEnvoi; },
              [](const TypeBulletin& b) { return int{b.ImprimerAdresseResponsable}; }, std::nullopt, 0,
              [](const TypeBulletin&) {
                // Portrait without the address.
                EXPECT_TRUE(Editeur()->Apercus[1]->isVisibleTo(Editeur()->PanelFormat));
                EXPECT_FALSE(Editeur()->Apercus[0]->isVisibleTo(Editeur()->PanelFormat));
              }}),
      SurPlan(
          "Maquettes › page Paysage",
          [](Marche&) { QTest::mouseClick(Editeur()->SpeedButton2, Qt::LeftButton); },
          [](Marche&, const TypeBulletin& Avant, const TypeBulletin& Apres) {
            EXPECT_EQ(Avant.Portrait, 1);
            EXPECT_EQ(Apres.Portrait, 0);
            // The address was unticked by the row before, and that choice must survive the change
            // of page: the preview expected is number 3. isVisibleTo asks whether the preview
            // would show in its panel, whatever hides the panel itself.
            EXPECT_TRUE(Editeur()->Apercus[3]->isVisibleTo(Editeur()->PanelFormat));
          }),
      SurPlan(
          "Maquettes › en-tête Nom et son texte",
          [](Marche& m) {
            // The radio button comes first: while the header is taken from the settings, the
            // name's panel is disabled, as the next row checks, and a disabled widget would not
            // take the double-click.
            Cocher(Editeur()->RadioButtonNom);
            Retaper(m, QString::fromUtf8("Lycée Sud"));
            QTest::mouseDClick(Editeur()->VekPanelNom, Qt::LeftButton);
          },
          [](Marche&, const TypeBulletin& Avant, const TypeBulletin& Apres) {
            EXPECT_EQ(Avant.EnTeteDesParametres, 1);
            EXPECT_EQ(Apres.EnTeteDesParametres, 0);
            EXPECT_EQ(Apres.NomEnTete.EnQString(), QString::fromUtf8("Lycée Sud"));
          }),
      Cocher({"Maquettes › en-tête défini dans les paramètres", [] { return Editeur()->RadioButtonEnTete; },
              [](const TypeBulletin& b) { return int{b.EnTeteDesParametres}; }, std::nullopt, 1,
              [](const TypeBulletin&) { EXPECT_FALSE(Editeur()->VekPanelNom->isEnabled()); }}),
      Taper({"Maquettes › fonction du signataire", [] { return Editeur()->VekPanelResp1; }, "Proviseur",
             [](const TypeBulletin& b) { return b.FonctionSignataire.EnQString(); }}),
      Cocher({"Maquettes › signataire non imprimé", [] { return Editeur()->CheckBoxResponsable; },
              [](const TypeBulletin& b) { return int{b.AfficherSignataire}; }, std::nullopt, 0,
              [](const TypeBulletin&) { EXPECT_FALSE(Editeur()->VekPanelResp1->isEnabled()); }}),
      SurPlan(
          "Maquettes › orientation A, périodes choisies par « ... »",
          [](Marche& m) {
            // The period dialog: S1 toggled on (row 6 of nine), then "Fermer".
            m.Dialogue = BasculerPeriode(m, 5);
            QTest::mouseClick(Editeur()->RubriquesOrientation[0].Bouton, Qt::LeftButton);
          },
          [](Marche& m, const TypeBulletin& Avant, const TypeBulletin& Apres) {
            EXPECT_EQ(m.Verifie, 1u);
            // Bits 1 to 3 are T1 to T3, so the mask starts at 0x000E. Toggling the row of rank 5
            // adds bit 5, that is 0x0020, and gives 0x002E, which the label must spell as "(T1 T2
            // T3 S1 )".
            const uint16_t avant = Avant.RubriquesConseil[3].Periodes, apres = Apres.RubriquesConseil[3].Periodes;
            EXPECT_EQ(avant, 0x000E);
            EXPECT_EQ(apres, 0x000E | (1 << 5));
            EXPECT_EQ(Editeur()->RubriquesOrientation[0].Periodes->text(), QStringLiteral("(T1 T2 T3 S1 )"));
          }),
      Cocher({"Maquettes › orientation B masquée", [] { return Editeur()->RubriquesOrientation[1].Case; },
              [](const TypeBulletin& b) { return int{b.RubriquesConseil[4].Affichee}; }, std::nullopt, 0,
              [](const TypeBulletin& Apres) {
                // Masking an orientation section also empties its periods, and its "..." button is
                // disabled: there is nothing to choose for a section that is not printed.
                const uint16_t periodes = Apres.RubriquesConseil[4].Periodes;
                EXPECT_EQ(periodes, 0);
                EXPECT_FALSE(Editeur()->RubriquesOrientation[1].Bouton->isEnabled());
              }}),
      SurPlan(
          "Maquettes › orientation A cochée quand aucune ne l'est",
          [](Marche& m) {
            // A and C unticked (B is already), then A ticked: the period dialog opens at once;
            // T2 chosen, then "Fermer".
            auto& o = Editeur()->RubriquesOrientation;
            Cocher(o[0].Case);
            Cocher(o[2].Case);
            // Set after the two boxes were unticked, so m.Verifie counts just the dialog opened by
            // the tick that follows.
            m.Dialogue = BasculerPeriode(m, 2);
            Cocher(o[0].Case);
          },
          [](Marche& m, const TypeBulletin&, const TypeBulletin& Apres) {
            EXPECT_EQ(m.Verifie, 1u);
            EXPECT_EQ(Apres.RubriquesConseil[3].Affichee, 1);
            const uint16_t a = Apres.RubriquesConseil[3].Periodes, c = Apres.RubriquesConseil[5].Periodes;
            // Exactly bit 2, that is 4: the periods chosen for this section in an earlier row (T1
            // T2 T3 S1) must not come back when the section is ticked again.
            EXPECT_EQ(a, 1 << 2);
            EXPECT_EQ(Apres.RubriquesConseil[5].Affichee, 0);
            EXPECT_EQ(c, 0);
            EXPECT_EQ(Editeur()->RubriquesOrientation[0].Periodes->text(), QStringLiteral("(T2 )"));
          }),
      {"Maquettes › clic droit sur une rubrique", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerPlan(m));
         QCheckBox* c = Editeur()->RubriquesProfesseurs[1].Case;
         // The box is unticked since an earlier row, so a right click handled like a left one
         // would tick it and write the template. The empty list of tables and the check both
         // refuse that.
         QTest::mouseClick(c, Qt::RightButton, {}, QPoint(6, c->height() / 2));
       },
       [](Marche&) { EXPECT_FALSE(Editeur()->RubriquesProfesseurs[1].Case->isChecked()); }},
      {"Maquettes › renommée en un nom déjà dans la liste", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerPlan(m));
         RenommerMaquette(m, m.Cible, "Standard");
       },
       [](Marche& m) {
         SeulMessage(m, "Ce nom est déjà dans la liste.");
         EXPECT_EQ(Maquette(m.Cible).Nom.EnQString(), QStringLiteral("Plan"));
       }},
      {"Maquettes › Dupliquer sous un nom déjà dans la liste", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerPlan(m));
         Retaper(m, QStringLiteral("Standard"));
         // The button opens a field for the name of the copy. A name already taken is dropped
         // without a message here, unlike in the creation row and the rename; the check wants one
         // field, no message, no new template and the button enabled again.
         QTest::mouseClick(Editeur()->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         EXPECT_TRUE(Editeur()->BtnCreer->isEnabled());
       }},
      {"Maquettes › Nouveau, nom fait de blancs", {},
       [](Marche& m) { NouvelleMaquette(m, QStringLiteral("   ")); },
       [](Marche& m) { EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m); }},
      {"Maquettes › glissée hors de la liste, réponse Non", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerPlan(m));
         // The answer must be set before the drag, because the question comes up during it.
         m.Interaction->ReponseParDefaut = mrNo;
         ASSERT_NO_FATAL_FAILURE(GlisserMaquetteHorsDeLaListe(m.Cible));
       },
       [](Marche& m) {
         SeulMessage(m, "Voulez-vous vraiment supprimer cette maquette ?");
         // The question alone is not enough: after "No" the template must still be listed, and
         // with no table allowed for this row its record must be untouched.
         EXPECT_GT(LigneMaquette(m.Cible), 0);
       }},
  };
}


// ---- The per-class layout ----

// The services of the class's layout line of that rank (from 0, report-card order).
std::set<uint32_t> ServicesDeLaLigne(std::size_t Rang) {
  // Reads the layout of the class shown at the moment. A rank past the end gives an empty set, so
  // callers that take *begin() must give a valid rank; that first element is the lowest record
  // number of the line, not its first on screen.
  std::set<uint32_t> s;
  const std::vector<uint32_t> lignes = LignesPersoEnOrdre();
  if (Rang >= lignes.size()) return s;
  AllerAEnregistrement(TableLignesPerso, lignes[Rang]);
  // ServicesLignePerso takes no argument and reads the current layout line, so the move just above
  // is needed. Its table counts from 1 to Nombre included.
  const TypeTableauIndices& services = ServicesLignePerso();
  for (uint32_t i = 1; i <= services.Nombre; ++i) s.insert(services[i]);
  return s;
}
// Every service of the class's layout.
std::set<uint32_t> ServicesDeLaMiseEnPage() {
  std::set<uint32_t> s;
  // merge gathers the lines into one set, so a service held by two lines counts once. The result
  // is for the class on screen, not for one given by number.
  for (std::size_t r = 0; r < LignesPersoEnOrdre().size(); ++r) s.merge(ServicesDeLaLigne(r));
  return s;
}
int32_t OrdreDuService(uint32_t Service) {
  // Leaves TableServices on this service: a caller that needs another record must move there again
  // afterwards.
  AllerAEnregistrement(TableServices, Service);
  return TableServices->Ordre;
}
// The layout screen on the class of that row of the class list.
void OuvrirMiseEnPage(uint32_t& Classe, int32_t Rang = 1) {
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletinsPersonnalisation"));
  ASSERT_NE(FichePersoBulletin, nullptr);
  // Rang counts from 1 in the class list. The class goes out through the parameter, since the
  // assertions of this helper need a void function; it is set before the highlighting so that the
  // screen's own class can be compared with it.
  Classe = FicheListeClasses->EnregistrementLigne(Rang);
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, Classe));
  ASSERT_EQ(FichePersoBulletin->Classe, Classe);
  // The rows take the services of ranks 0 and 1 without testing them, so a class with fewer than
  // two lines is refused here.
  ASSERT_GE(LignesPersoEnOrdre().size(), 2u);
}
// A click on the subject cell of the layout line of that rank (right of the group band).
void CliquerLignePerso(std::size_t Rang) {
  TVekStringList* l = FichePersoBulletin->ListePerso;
  // At 40 pixels the click falls on the line itself. A click at 8 pixels, as one row below gives,
  // falls in the group's band and takes the whole group.
  CliquerLigne(l, l->FixedRows() + static_cast<int32_t>(Rang), 40);
}
// The services changed are those of the class's layout, and the class alone is marked.
void SeuleClasseMiseEnPage(const Marche& m) {
  // The services allowed are read from the layout on screen, so m.Cible must still be the class
  // shown when the check runs. No change at all also passes: a row that must write something has
  // to check that itself.
  const std::set<uint32_t> siens = ServicesDeLaMiseEnPage();
  for (uint32_t n : m.Changes("services").Modifies) EXPECT_TRUE(siens.contains(n)) << "service " << n << " d'une autre classe";
  EXPECT_TRUE(m.Changes("services").Ajoutes.empty() && m.Changes("services").Supprimes.empty());
  for (uint32_t n : m.Changes("classes").Modifies) EXPECT_EQ(n, m.Cible) << "classe " << n;
}
bool Personnalisee(uint32_t Classe) {
  AllerAEnregistrement(TableClasses, Classe);
  return TableClasses->ClassePersonnalisee != 0;
}
// The rank of the first layout line whose first service meets the test; the count of lines
// when none does.
std::size_t PremiereLigne(const std::function<bool(const TypeService&)>& Test) {
  const std::size_t lignes = LignesPersoEnOrdre().size();
  for (std::size_t rang = 0; rang < lignes; ++rang) {
    // One service speaks for the line, the one with the lowest record number. Every line must hold
    // at least one service.
    AllerAEnregistrement(TableServices, *ServicesDeLaLigne(rang).begin());
    if (Test(*TableServices)) return rang;
  }
  // The count of lines is a rank that does not exist, so callers compare the result with it before
  // using the line.
  return lignes;
}
bool Regroupee(const TypeService& s) { return s.Regroupee != 0; }
// A Ctrl + click on the subject cell of the layout line of that rank: it joins the selection.
void AjouterLignePerso(std::size_t Rang) {
  TVekStringList* l = FichePersoBulletin->ListePerso;
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    QPoint(40, l->CellRect(0, l->FixedRows() + static_cast<int32_t>(Rang)).top() + 5));
}
// A click, then a double-click, on the cell of the layout line of that rank in a column.
void DoubleCliquerColonnePerso(std::size_t Rang, const char* Colonne) {
  TVekStringList* l = FichePersoBulletin->ListePerso;
  const int x = l->XColonneNommee(QString::fromLatin1(Colonne));
  ASSERT_GE(x, 0) << Colonne;
  const int32_t ligne = l->FixedRows() + static_cast<int32_t>(Rang);
  // The line is highlighted by a click of its own first, so the double-click acts on a line
  // already selected; both aim 10 pixels inside the column.
  CliquerLigne(l, ligne, x + 10);
  DoubleCliquerLigne(l, ligne, x + 10);
}
// The model chosen in the selection dialog of "Choisir le modèle": its row is its rank among
// the named classes in name order.
void ChoisirLeModele(Marche& m, uint32_t Modele) {
  int32_t rang = 0;
  // Walks the classes in order 2 and counts the named ones up to the model: with two named classes
  // before it, rang is 3 and the row clicked is the third below the fixed rows. Modele must be a
  // named class; otherwise rang ends on the last one.
  for (PremierEnregistrement(TableClasses, 2); StatutTable > 0; EnregistrementSuivant(TableClasses, 2)) {
    if (TableClasses->Nom.Longueur == 0) continue;
    ++rang;
    if (NumeroEnregistrement(TableClasses) == Modele) break;
  }
  // rang is copied into the handler, which stays in m after this function returns; m is held by
  // reference and must outlive the dialog. Here m.ChoixVus counts the showings of this dialog, not
  // of the pick list.
  m.Dialogue = [&m, rang](QDialog* d) {
    auto* f = dynamic_cast<TFicheListeSelection*>(d);
    if (f == nullptr) return d->reject();
    ++m.ChoixVus;
    TVekStringList* l = f->ListeSelection->Liste();
    CliquerLigne(l, l->FixedRows() + rang - 1);
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  };
  QTest::mouseClick(FichePersoBulletin->BtnChoixModele, Qt::LeftButton);
}

// An arrow given on the layout line of rank Depart of the first class (its first service is
// m.Choisi, the one that stood on the line of rank Arrivee m.Verifie): m.Choisi then stands on
// the line of rank Arrivee. Active: the arrow must be enabled.
struct FlecheDeLaMiseEnPage {
  const char* Nom;
  std::size_t Depart;
  // A pointer to the member and not to the button: the layout screen may not exist when the rows
  // are built, and the button is taken from it during the gesture.
  TVekSpeedButton* TFichePersoBulletin::*Fleche;
  // When false, the button's state is not checked: the click is given all the same, and the row
  // expects the service to stay on its line.
  bool Active;
  std::size_t Arrivee;
  std::function<void(const Marche&)> Aussi = {};
};
Commande Cliquer(const FlecheDeLaMiseEnPage& F) {
  return {F.Nom, {"services", "classes"},
          [F](Marche& m) {
            ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
            // Both services are read before the click, while the ranks still describe the old
            // order; afterwards the same ranks may hold others.
            m.Choisi = *ServicesDeLaLigne(F.Depart).begin();
            m.Verifie = *ServicesDeLaLigne(F.Arrivee).begin();
            CliquerLignePerso(F.Depart);
            TVekSpeedButton* fleche = FichePersoBulletin->*F.Fleche;
            if (F.Active) {
              ASSERT_TRUE(fleche->isEnabled());
            }
            QTest::mouseClick(fleche, Qt::LeftButton);
          },
          [F](Marche& m) {
            SeuleClasseMiseEnPage(m);
            // The service is followed by its number to the rank expected. For an arrow that must
            // do nothing, Depart and Arrivee are equal, and the check says that it did not move.
            EXPECT_EQ(ServicesDeLaLigne(F.Arrivee).count(m.Choisi), 1u);
            if (F.Aussi) F.Aussi(m);
          }};
}

// Most rows start from the state left by the ones before: the layout is changed, reset and changed
// again, the model is taken from the first class, then the group "Sciences" is created, split,
// joined and moved. Keep the order, or give a row its own starting point.
std::vector<Commande> CommandesDeLaMiseEnPage() {
  return {
      Cliquer({"Personnalisation › flèche bas sur la première discipline", 0, &TFichePersoBulletin::BtnFlecheBas, true, 1,
               [](const Marche& m) {
                 EXPECT_FALSE(m.Changes("services").Vide());
                 // With lines A, B the arrow gives B, A: the service of A must now carry a higher
                 // order than that of B, in the stored records as well as on the screen.
                 EXPECT_GT(OrdreDuService(m.Choisi), OrdreDuService(m.Verifie));
                 EXPECT_TRUE(Personnalisee(m.Cible));
               }}),
      {"Personnalisation › Ordre par défaut", {"services", "classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
         ASSERT_TRUE(Personnalisee(m.Cible));
         // The row before turned A, B into B, A, so the service now at rank 1 is A. The default
         // order must bring it back to rank 0 and clear the mark of a personalised class.
         m.Choisi = *ServicesDeLaLigne(1).begin();
         QTest::mouseClick(FichePersoBulletin->BtnOrdreParDefaut, Qt::LeftButton);
       },
       [](Marche& m) {
         SeuleClasseMiseEnPage(m);
         EXPECT_EQ(ServicesDeLaLigne(0).count(m.Choisi), 1u);
         EXPECT_FALSE(Personnalisee(m.Cible));
         EXPECT_EQ(m.Changes("classes").Modifies, std::set<uint32_t>{m.Cible});
       }},
      Cliquer({"Personnalisation › flèche haut sur la deuxième discipline", 1, &TFichePersoBulletin::BtnFlecheHaut, true, 0,
               [](const Marche& m) { EXPECT_TRUE(Personnalisee(m.Cible)); }}),
      {"Personnalisation › Choisir le modèle d'une classe", {"services", "classes"},
       [](Marche& m) {
         // The second class takes the first one's layout (its second subject first).
         uint32_t modele = 0;
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(modele));
         AllerAEnregistrement(TableLignesPerso, LignesPersoEnOrdre().front());
         // Each class has its own service records, so the layouts are compared by subject: the
         // subject on the model's first line must be on the first line of the class that copies
         // it.
         m.Verifie = static_cast<uint32_t>(TableLignesPerso->PositionMatiere);
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         ChoisirLeModele(m, modele);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         // The dialog must not change the class on screen: the layout read below has to be that of
         // the class highlighted, not that of the model.
         EXPECT_EQ(FichePersoBulletin->Classe, m.Cible);
         SeuleClasseMiseEnPage(m);
         AllerAEnregistrement(TableLignesPerso, LignesPersoEnOrdre().front());
         EXPECT_EQ(static_cast<uint32_t>(TableLignesPerso->PositionMatiere), m.Verifie);
         EXPECT_TRUE(Personnalisee(m.Cible));
       }},
      {"Personnalisation › Choisir le modèle, deux classes sélectionnées", {"services", "classes"},
       [](Marche& m) {
         // The third and fourth classes (Ctrl + clic) take the first one's layout.
         uint32_t modele = 0;
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(modele));
         m.Choisi = modele;
         AllerAEnregistrement(TableServices, *ServicesDeLaLigne(0).begin());
         // The model's first subject is kept as its record number, to be compared with the first
         // subject of each target class after the copy.
         m.Verifie = TableServices->Matiere;
         const uint32_t troisieme = FicheListeClasses->EnregistrementLigne(3);
         const uint32_t quatrieme = FicheListeClasses->EnregistrementLigne(4);
         ASSERT_NE(quatrieme, 0u);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, troisieme));
         TVekStringList* classes = FicheListeClasses->Liste->Liste();
         QTest::mouseClick(classes->viewport(), Qt::LeftButton, Qt::ControlModifier,
                           QPoint(10, classes->CellRect(0, LigneGrille(FicheListeClasses, quatrieme)).top() + 5));
         // Ensures that Ctrl added the fourth class to the third instead of replacing it; with one
         // class selected, the rest of the row would prove little.
         ASSERT_EQ(classes->NombreLignesSelectionnees(), 2u);
         // Which of the two selected classes is shown is left to the screen; it is noted before
         // the dialog and must be the same afterwards.
         m.Cible = FichePersoBulletin->Classe;
         ChoisirLeModele(m, modele);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         EXPECT_EQ(FichePersoBulletin->Classe, m.Cible);
         const std::set<uint32_t> cibles = {FicheListeClasses->EnregistrementLigne(3), FicheListeClasses->EnregistrementLigne(4)};
         EXPECT_EQ(m.Changes("classes").Modifies, cibles) << Decrire(m.Changes("classes"));
         for (uint32_t classe : cibles) {
           // The class's first subject is the model's.
           int32_t premier = INT32_MAX;
           uint32_t matiere = 0;
           // One class is on screen, so the other's first subject cannot be read from the layout
           // lines. The stored services are scanned instead for the lowest order above 0 in the
           // class: with orders 3, 1 and 2, the subject of the one at 1 is kept.
           for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n) {
             const auto* r = static_cast<const TypeService*>(EnregistrementStocke(TableServices, n));
             // Skips numbers with no live record, records that are not services, services of other
             // classes and those with no place in the layout (order 0 or less).
             if (r == nullptr || r->EstService == 0 || r->Classe != classe || r->Ordre <= 0) continue;
             if (r->Ordre < premier) {
               premier = r->Ordre;
               matiere = r->Matiere;
             }
           }
           EXPECT_EQ(matiere, m.Verifie) << "classe " << classe;
           EXPECT_TRUE(Personnalisee(classe)) << "classe " << classe;
         }
         // The model's services are left as they were.
         for (uint32_t n : m.Changes("services").Modifies) {
           AllerAEnregistrement(TableServices, n);
           EXPECT_NE(TableServices->Classe, m.Choisi) << "service " << n << " du modèle";
         }
       }},
      {"Personnalisation › Regrouper, dialogue annulé", {"services", "classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
         CliquerLignePerso(0);
         m.Dialogue = [&m](QDialog* d) {
           ++m.ChoixVus;
           // The dialog is left by its own cancel button, the gesture under test; reject is for
           // any other dialog that might show. Both are counted in m.ChoixVus, and one showing is
           // expected.
           if (auto* f = dynamic_cast<TFicheListeSelection*>(d)) return QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
           d->reject();
         };
         QTest::mouseClick(FichePersoBulletin->BtnRegrouper, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         SeuleClasseMiseEnPage(m);
         for (uint32_t s : ServicesDeLaMiseEnPage()) {
           AllerAEnregistrement(TableServices, s);
           // No group exists yet at this point of the walk, so every service of the class must be
           // ungrouped; a grouping done in spite of the cancel would show here.
           EXPECT_EQ(TableServices->Regroupee, 0) << "service " << s;
         }
       }},
      {"Personnalisation › Regrouper la sélection", {"services", "classes", "regroupements"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
         m.Choisi = *ServicesDeLaLigne(0).begin();
         m.Verifie = *ServicesDeLaLigne(1).begin();
         // Two lines (Ctrl + clic), then a new group named in the dialog and validated.
         CliquerLignePerso(0);
         AjouterLignePerso(1);
         // The second click must extend the selection and not restart it: grouping needs both
         // lines.
         ASSERT_EQ(FichePersoBulletin->Selection.size(), 2u);
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheListeSelection*>(d);
           if (f == nullptr) return d->reject();
           ++m.ChoixVus;
           // Queued inside the dialog, just before the click that opens the creation field, so
           // that this field takes the name. The 20 ms that follow leave time for the typing
           // before the state of the button is read.
           m.Frappes = {QStringLiteral("Sciences")};
           CliquerCreation(f->ListeSelection->Liste());
           Attendre(20);
           EXPECT_TRUE(f->BtnValider->isEnabled());
           QTest::mouseClick(f->BtnValider, Qt::LeftButton);
         };
         QTest::mouseClick(FichePersoBulletin->BtnRegrouper, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         SeuleClasseMiseEnPage(m);
         const Ecart& e = m.Changes("regroupements");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         const uint32_t groupe = *e.Ajoutes.begin();
         AllerAEnregistrement(TableSurMatieres, groupe);
         EXPECT_EQ(TableSurMatieres->Libelle.EnQString(), QStringLiteral("Sciences"));
         AllerAEnregistrement(TableServices, m.Choisi);
         // Copied before moving on: TableServices holds a single current record, and going to the
         // second service replaces the first.
         const TypeService a = *TableServices;
         AllerAEnregistrement(TableServices, m.Verifie);
         const TypeService b = *TableServices;
         EXPECT_EQ(a.SurMatiere, groupe);
         EXPECT_EQ(b.SurMatiere, groupe);
         EXPECT_EQ(a.Regroupee, 1);
         EXPECT_EQ(b.Regroupee, 1);
         // A group takes one place in the layout, so its lines share the same order; their
         // sub-orders must differ, as they rank the lines inside the group.
         EXPECT_EQ(a.Ordre, b.Ordre);
         EXPECT_NE(a.SousOrdre, b.SousOrdre);
       }},
      {"Personnalisation › Dissocier la sélection", {"services", "classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
         // The line of the first subject grouped just before.
         const std::size_t rang = PremiereLigne(Regroupee);
         ASSERT_LT(rang, LignesPersoEnOrdre().size()) << "aucune discipline regroupée";
         m.Choisi = *ServicesDeLaLigne(rang).begin();
         CliquerLignePerso(rang);
         ASSERT_TRUE(FichePersoBulletin->BtnDissocier->isEnabled());
         QTest::mouseClick(FichePersoBulletin->BtnDissocier, Qt::LeftButton);
       },
       [](Marche& m) {
         SeuleClasseMiseEnPage(m);
         AllerAEnregistrement(TableServices, m.Choisi);
         EXPECT_EQ(TableServices->SurMatiere, 0u);
         EXPECT_EQ(TableServices->Regroupee, 0);
         // Sent to the end of the list.
         EXPECT_EQ(ServicesDeLaLigne(LignesPersoEnOrdre().size() - 1).count(m.Choisi), 1u);
         // The other one stays in its group.
         std::size_t groupees = 0;
         // Counts the lines still grouped after one of the two was taken out. A group left with a
         // single line stays a group, and the next row relies on that.
         for (std::size_t r = 0; r < LignesPersoEnOrdre().size(); ++r) {
           AllerAEnregistrement(TableServices, *ServicesDeLaLigne(r).begin());
           groupees += TableServices->Regroupee != 0 ? 1 : 0;
         }
         EXPECT_EQ(groupees, 1u);
       }},
      {"Personnalisation › Regrouper sous un regroupement existant", {"services", "classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
         // The group "Sciences" holds one line: the first two lines that are not in it join it.
         std::vector<std::size_t> libres;
         // Stops at two. The ranks are collected before any click, and the services behind them
         // are kept in m, since the ranks change once the lines join the group.
         for (std::size_t r = 0; r < LignesPersoEnOrdre().size() && libres.size() < 2; ++r) {
           AllerAEnregistrement(TableServices, *ServicesDeLaLigne(r).begin());
           if (TableServices->Regroupee == 0) libres.push_back(r);
         }
         ASSERT_EQ(libres.size(), 2u);
         m.Choisi = *ServicesDeLaLigne(libres[0]).begin();
         m.Verifie = *ServicesDeLaLigne(libres[1]).begin();
         CliquerLignePerso(libres[0]);
         AjouterLignePerso(libres[1]);
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheListeSelection*>(d);
           if (f == nullptr) return d->reject();
           ++m.ChoixVus;
           TVekStringList* g = f->ListeSelection->Liste();
           int32_t ligne = 0;
           // Finds the group's row from its position in order 2 of the table: position 1 is the
           // first row below the fixed ones. The loop ends as soon as a row is found, and 0 means
           // the group is absent.
           for (uint32_t n = 1; n <= NombreSurMatieres() && ligne == 0; ++n) {
             AllerAPosition(TableSurMatieres, 2, n);
             if (StatutTable > 0 && TableSurMatieres->Libelle.EnQString() == QStringLiteral("Sciences"))
               ligne = g->FixedRows() + static_cast<int32_t>(n) - 1;
           }
           EXPECT_GT(ligne, 0) << "regroupement absent de la liste";
           // When the group is missing the failure is noted but "Valider" is still clicked, so the
           // dialog closes and the walk goes on.
           if (ligne > 0) CliquerLigne(g, ligne);
           QTest::mouseClick(f->BtnValider, Qt::LeftButton);
         };
         QTest::mouseClick(FichePersoBulletin->BtnRegrouper, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         SeuleClasseMiseEnPage(m);
         const uint32_t sciences = EnregistrementNomme(TableSurMatieres, &TypeSurMatiere::Libelle, QStringLiteral("Sciences"));
         std::vector<TypeService> groupe;
         for (uint32_t s : ServicesDeLaMiseEnPage()) {
           AllerAEnregistrement(TableServices, s);
           if (TableServices->SurMatiere == sciences && TableServices->EstService != 0) groupe.push_back(*TableServices);
         }
         // The line left in the group and the two that join it make three at least; a line can
         // hold several services, hence no exact count.
         ASSERT_GE(groupe.size(), 3u);
         std::set<int32_t> ordres, sousOrdres;
         for (const TypeService& g : groupe) {
           ordres.insert(g.Ordre);
           sousOrdres.insert(g.SousOrdre);
         }
         // All the services of the group must share one order, with at least three different
         // sub-orders: the newcomers get places of their own inside it.
         EXPECT_EQ(ordres.size(), 1u);
         EXPECT_GE(sousOrdres.size(), 3u);
       }},
      {"Personnalisation › clic sur la bande d'un regroupement, puis flèche haut", {"services", "classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
         // The first line of the group: a click in its band takes the whole group.
         const std::size_t rang = PremiereLigne(Regroupee);
         ASSERT_LT(rang, LignesPersoEnOrdre().size());
         // A group already at the top could not move up, so the row could not show anything.
         ASSERT_GT(rang, 0u) << "le regroupement est en tête";
         m.Choisi = *ServicesDeLaLigne(rang).begin();
         // Here m.Verifie holds the group's order before the move, not a service. An order of 4
         // must become 3 for every service of the group.
         m.Verifie = static_cast<uint32_t>(OrdreDuService(m.Choisi));
         TVekStringList* l = FichePersoBulletin->ListePerso;
         CliquerLigne(l, l->FixedRows() + static_cast<int32_t>(rang), 8);
         // One click in the band must select the group's lines, three at least after the row
         // before; the arrow then has to move them together.
         ASSERT_GE(FichePersoBulletin->Selection.size(), 3u);
         ASSERT_TRUE(FichePersoBulletin->BtnFlecheHaut->isEnabled());
         QTest::mouseClick(FichePersoBulletin->BtnFlecheHaut, Qt::LeftButton);
       },
       [](Marche& m) {
         SeuleClasseMiseEnPage(m);
         // The whole group one rank up, its lines together.
         EXPECT_EQ(OrdreDuService(m.Choisi), static_cast<int32_t>(m.Verifie) - 1);
         const uint32_t sciences = EnregistrementNomme(TableSurMatieres, &TypeSurMatiere::Libelle, QStringLiteral("Sciences"));
         for (uint32_t s : ServicesDeLaMiseEnPage()) {
           AllerAEnregistrement(TableServices, s);
           if (TableServices->SurMatiere == sciences && TableServices->EstService != 0) {
             EXPECT_EQ(TableServices->Ordre, static_cast<int32_t>(m.Verifie) - 1) << "service " << s;
           }
         }
       }},
      {"Personnalisation › Afficher la moyenne des regroupements", {"services", "classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
         QCheckBox* c = FichePersoBulletin->CheckBoxAfficherMoyenneRegroupement;
         // The click toggles the box, so it has to start unticked for the value 1 expected below.
         ASSERT_FALSE(c->isChecked());
         QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
       },
       [](Marche& m) {
         SeuleClasseMiseEnPage(m);
         EXPECT_FALSE(m.Changes("services").Vide());
         for (uint32_t s : ServicesDeLaMiseEnPage()) {
           AllerAEnregistrement(TableServices, s);
           // The choice is made once for the class but stored on each service, so all those of the
           // layout are checked, not just the grouped ones.
           EXPECT_EQ(TableServices->AfficherMoyenneRegroupement, 1) << "service " << s;
         }
       }},
      {"Personnalisation › Afficher Sous-services d'un double clic", {"services", "classes"},
       [](Marche& m) {
         // A class line whose subject has sub-subjects, in the first classes of the list.
         std::size_t rang = 0;
         // Looks through the first four classes until one has a line with sub-subjects. m.Verifie
         // serves as the "found" flag that ends the loop, while rang and m.Cible keep the line and
         // the class where it stopped; the screen is left on that class.
         for (int32_t c = 1; c <= 4 && m.Verifie == 0; ++c) {
           ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible, c));
           const std::vector<uint32_t> lignes = LignesPersoEnOrdre();
           for (rang = 0; rang < lignes.size(); ++rang) {
             AllerAEnregistrement(TableLignesPerso, lignes[rang]);
             if (SousMatieresLignePerso()) {
               m.Verifie = 1;
               break;
             }
           }
         }
         ASSERT_EQ(m.Verifie, 1u) << "aucune discipline à sous-matières";
         m.Choisi = *ServicesDeLaLigne(rang).begin();
         AllerAEnregistrement(TableServices, m.Choisi);
         // The double-click toggles the value, so it must start at 0 for the 1 expected by the
         // check.
         ASSERT_EQ(TableServices->AfficherSousServices, 0);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerColonnePerso(rang, "3"));
       },
       [](Marche& m) {
         SeuleClasseMiseEnPage(m);
         AllerAEnregistrement(TableServices, m.Choisi);
         EXPECT_EQ(TableServices->AfficherSousServices, 1);
         EXPECT_TRUE(Personnalisee(m.Cible));
       }},
      {"Personnalisation › Moyenne de la discipline d'un double clic", {"services", "classes"},
       [](Marche& m) {
         // The line whose sub-services the row before showed, on the class it found.
         const uint32_t service = []() {
           // The first service that shows its sub-services is searched in the table, since the row
           // before may have found its line in any of four classes. Zero means that none does, and
           // the row stops.
           for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n) {
             const auto* r = static_cast<const TypeService*>(EnregistrementStocke(TableServices, n));
             if (r != nullptr && r->EstService != 0 && r->AfficherSousServices != 0) return n;
           }
           return 0u;
         }();
         ASSERT_NE(service, 0u) << "aucune discipline qui montre ses sous-services";
         AllerAEnregistrement(TableServices, service);
         const uint32_t classe = TableServices->Classe;
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletinsPersonnalisation"));
         // The class is known here by its record and not by its rank in the list, so it is
         // highlighted directly instead of through OuvrirMiseEnPage.
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, classe));
         m.Cible = classe;
         std::size_t rang = 0;
         while (rang < LignesPersoEnOrdre().size() && !ServicesDeLaLigne(rang).contains(service)) ++rang;
         ASSERT_LT(rang, LignesPersoEnOrdre().size());
         m.Choisi = service;
         AllerAEnregistrement(TableServices, service);
         // The value before is kept, since the double-click toggles it: 0 must become 1, and
         // anything else must become 0.
         m.Verifie = TableServices->AfficherMoyenneDiscipline;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerColonnePerso(rang, "4"));
       },
       [](Marche& m) {
         SeuleClasseMiseEnPage(m);
         AllerAEnregistrement(TableServices, m.Choisi);
         EXPECT_EQ(TableServices->AfficherMoyenneDiscipline, m.Verifie == 0 ? 1 : 0);
       }},
      Cliquer({"Personnalisation › flèche haut sur la première discipline", 0, &TFichePersoBulletin::BtnFlecheHaut,
               false, 0}),
      {"Personnalisation › Moyenne de la discipline sans sous-services affichés", {"services", "classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMiseEnPage(m.Cible));
         // The opposite case of the row above: on a line that does not show its sub-services the
         // same double-click must leave the value as it was and open no field.
         const std::size_t rang = PremiereLigne([](const TypeService& s) { return s.AfficherSousServices == 0; });
         ASSERT_LT(rang, LignesPersoEnOrdre().size());
         m.Choisi = *ServicesDeLaLigne(rang).begin();
         AllerAEnregistrement(TableServices, m.Choisi);
         m.Verifie = TableServices->AfficherMoyenneDiscipline;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerColonnePerso(rang, "4"));
       },
       [](Marche& m) {
         SeuleClasseMiseEnPage(m);
         AllerAEnregistrement(TableServices, m.Choisi);
         EXPECT_EQ(TableServices->AfficherMoyenneDiscipline, m.Verifie);
         EXPECT_EQ(m.ChampsVus, 0);
       }},
  };
}

// ---- The report card of a student ----

// The report card of the class's second student, trimester 1; his id.
void OuvrirBulletin(Marche& m) {
  // Puts the screen in the state that the report-card rows share: per-student tab, first class,
  // first trimester, second student. The period is chosen just when its selector is shown.
  ASSERT_NO_FATAL_FAILURE(OngletBulletins(2));
  ASSERT_TRUE(AffichageBulletinAffiche);
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
  if (SelecteurPeriodeAffiche && FicheAffichagePeriode != nullptr) {
    ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 1")));
  }
  TVekStringList* eleves = FicheListeElevesSelection->ListeElevesSelection->Liste();
  // Makes sure that a second student exists: with one fixed row, the row clicked is number 2, so
  // the list needs three rows at least.
  ASSERT_GT(eleves->RowCount(), eleves->FixedRows() + 1);
  CliquerLigne(eleves, eleves->FixedRows() + 1);
  // An identifier and not a record number: comparisons with a comment's student go through
  // DeLEleve.
  m.Cible = EleveCourantSelection.Identifiant;
}
// A double-click on the first row of a list of the card, in a column.
void DoubleCliquerCellule(TVekStringList* L, const char* Colonne, int32_t Ligne = -1) {
  const int x = L->XColonneNommee(QString::fromLatin1(Colonne));
  ASSERT_GE(x, 0) << Colonne;
  // A negative Ligne stands for the first row below the fixed ones; any other value is the grid's
  // own row number, fixed rows included.
  DoubleCliquerLigne(L, Ligne >= 0 ? Ligne : L->FixedRows(), x + 5);
}
// The student of a comment record is the one shown.
bool DeLEleve(uint32_t Eleve, uint32_t Identifiant) {
  AllerAEnregistrement(TableEleves, Eleve);
  // The field may hold the identifier itself or a record number; in the second case the record has
  // to be found and carry that identifier. The call moves TableEleves.
  return Eleve == Identifiant || (StatutTable == StatutTrouve && TableEleves->Identifiant == Identifiant);
}
TypeAppreciation Appreciation(uint32_t n) {
  AllerAEnregistrement(TableAppreciations, n);
  return *TableAppreciations;
}
TypeAppreciation AppreciationAvant(const Marche& m, uint32_t n) {
  TypeAppreciation a;
  // Copies the comment as it was before the gesture. The row must list "appréciations" among its
  // tables for the print to be there, and the record must have existed then.
  std::memcpy(static_cast<void*>(&a), m.Avant.at("appréciations").at(n).constData(), sizeof a);
  return a;
}
// The one comment a row changed or added.
uint32_t SeuleAppreciation(const Marche& m) {
  const Ecart& e = m.Changes("appréciations");
  // Typing may fill a record that exists or create one, so either is accepted as long as there is
  // one in total. On failure 0 is returned and the caller stops there.
  EXPECT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e) << Messages(m);
  if (e.Ajoutes.size() + e.Modifies.size() != 1) return 0;
  return e.Ajoutes.empty() ? *e.Modifies.begin() : *e.Ajoutes.begin();
}
// The one comment a row wrote, read into a: its text and rubric.
void LireAppreciation(const Marche& m, const QString& Texte, uint32_t Rubrique, TypeAppreciation& a) {
  // The record goes out through a, because the assertions need a void function. Callers wrap the
  // call so that a failure here stops them before they read an empty comment.
  const uint32_t n = SeuleAppreciation(m);
  ASSERT_NE(n, 0u);
  a = Appreciation(n);
  EXPECT_EQ(a.Texte.EnQString(), Texte);
  EXPECT_EQ(a.Rubrique, Rubrique);
}
// The same, written for the student whose card is shown.
void AppreciationDeLEleve(const Marche& m, const QString& Texte, uint32_t Rubrique, TypeAppreciation& a) {
  ASSERT_NO_FATAL_FAILURE(LireAppreciation(m, Texte, Rubrique, a));
  EXPECT_TRUE(DeLEleve(a.Eleve, m.Cible)) << a.Eleve;
}
// The one comment a row emptied (deleted, or marked so), read as it was into a.
void LireAppreciationVidee(const Marche& m, uint32_t Rubrique, uint32_t& n, TypeAppreciation& a) {
  const Ecart& e = m.Changes("appréciations");
  ASSERT_EQ(e.Supprimes.size() + e.Modifies.size(), 1u) << Decrire(e) << Messages(m);
  // Two outcomes are accepted: the record is gone, or it stays and is marked. The text and rubric
  // are read as they were before, because a deleted record can no longer be read.
  n = e.Supprimes.empty() ? *e.Modifies.begin() : *e.Supprimes.begin();
  a = AppreciationAvant(m, n);
  EXPECT_EQ(a.Rubrique, Rubrique);
}

// The assistant window, each time it opens: its answer given by the action.
class AuxAssistants : public AuxOuvertures {
 public:
  explicit AuxAssistants(std::function<void(TFicheAppreciation*)> Action)
      : AuxOuvertures([this, Action](QWidget* Fenetre) {
          // The base class reports every window that shows; those that are not the assistant are
          // left to the walk's own handlers and are not counted.
          auto* a = dynamic_cast<TFicheAppreciation*>(Fenetre);
          if (a == nullptr) return;
          ++Vus;
          // The Show event comes before the window is ready for clicks, so the action waits for
          // the next turn of the event loop. The window is the timer's context: if it is destroyed
          // first, the action is dropped.
          QTimer::singleShot(0, a, [a, Action] {
            // The assistant may have been closed between its showing and this call; clicks on a
            // hidden window would prove nothing.
            if (a->isVisible()) Action(a);
          });
        }) {}
  // Counts the times the assistant showed, even when its action was not run in the end.
  int Vus = 0;
};
// In the assistant, BtnAnnuler is the button "Passer en saisie": it leaves the window for the
// in-place field, where the texts queued in m.Frappes are then typed.
void PasserEnSaisie(TFicheAppreciation* a) { QTest::mouseClick(a->BtnAnnuler, Qt::LeftButton); }

// The student's card: the services' list.
TVekStringList* Carte() { return FicheAffichageBulletin->BulletinEleve->Liste(); }
// A double-click on a comment cell of the card (its first row unless given), the assistant
// answered by the action; Vus: the times it showed.
void DansLAssistant(std::function<void(TFicheAppreciation*)> Action, int& Vus,
                    const char* Colonne = "ColAffichageAppreciation1", int32_t Ligne = -1) {
  // The watcher lives until the end of this helper, so Vus covers the windows opened by the
  // double-click and none opened later in the row.
  const AuxAssistants assistant(std::move(Action));
  ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(Carte(), Colonne, Ligne));
  Vus = assistant.Vus;
}

// The in-place fields, each time one shows: kept from the walk's typing, and given to the
// action once the field runs.
class AuxChamps : public QObject {
 public:
  explicit AuxChamps(std::function<void(QWidget*)> Action) : FAction(std::move(Action)) { qApp->installEventFilter(this); }
  ~AuxChamps() override { qApp->removeEventFilter(this); }
  int Vus = 0;

 protected:
  bool eventFilter(QObject* Objet, QEvent* e) override {
    if (e->type() == QEvent::Show &&
        (dynamic_cast<TChampsSaisieSimple*>(Objet) != nullptr || dynamic_cast<TChampsSaisieTexte*>(Objet) != nullptr)) {
      auto* champ = static_cast<QWidget*>(Objet);
      // The property marks a field at its first showing, so a field shown again is neither counted
      // nor acted on a second time.
      if (!champ->property("Vu").toBool()) {
        champ->setProperty("Vu", true);
        ++Vus;
        // Deferred until the field is running. The timer is tied to the field, yet the action is
        // read from this object, so the watcher must still live then: the rows keep it alive
        // across a short wait.
        QTimer::singleShot(0, champ, [this, champ] { FAction(champ); });
      }
    }
    // The event is watched and passed on; returning true would keep the field from receiving its
    // own Show event.
    return false;
  }

 private:
  std::function<void(QWidget*)> FAction;
};

// A council comment (of no service) typed over in the first row of a list of the card, after
// "Passer en saisie" where the assistant shows (Assistants: the times it must); Aussi checks
// the rest of what the row shows.
struct AppreciationDuConseil {
  const char* Nom;
  TVekStringList* (*Liste)();
  const char* Texte;
  uint32_t Rubrique;
  // Zero for the general comments, where a double-click opens the field at once, and one for the
  // orientation comments, where the assistant comes first.
  int Assistants;
  std::function<void(const Marche&, const TypeAppreciation&)> Aussi = {};
};
Commande Taper(const AppreciationDuConseil& C) {
  return {C.Nom, {"appréciations"},
          [C](Marche& m) {
            ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
            Retaper(m, QString::fromUtf8(C.Texte));
            // Installed even when no assistant is expected: should one open, it is answered and
            // counted, and the row fails on the count instead of staying stuck behind the window.
            const AuxAssistants assistant(PasserEnSaisie);
            ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(C.Liste(), "2"));
            EXPECT_EQ(assistant.Vus, C.Assistants);
          },
          [C](Marche& m) {
            TypeAppreciation a;
            ASSERT_NO_FATAL_FAILURE(AppreciationDeLEleve(m, QString::fromUtf8(C.Texte), C.Rubrique, a));
            // A comment of the council belongs to no service, hence 0; those typed in the card's
            // own list carry the number of their service.
            EXPECT_EQ(a.Service, 0u);
            if (C.Aussi) C.Aussi(m, a);
          }};
}

// The rows share what they leave behind: the one that validates a library comment creates "Soin"
// and "Copie soignée", which later rows here and in the library's list look up by name. A row that
// switches a global setting sets it back itself.
std::vector<Commande> CommandesDuBulletin() {
  return {
      // No assistant for the general comments.
      Taper({"Bulletins › appréciation générale de l'élève surligné",
             [] { return FicheAffichageBulletin->ListeAppreciationsGenerales->Liste(); }, "Assidu", 1, 0,
             [](const Marche&, const TypeAppreciation& a) {
               // The card is the student's.
               AllerAEnregistrement(TableEleves, a.Eleve);
               // Kept apart so that a student without first names gives a title with no trailing
               // blank.
               const QString prenom = TableEleves->Prenoms.EnQString();
               EXPECT_EQ(FicheAffichageBulletin->PanelTitreBulletin->Caption(),
                         QStringLiteral("Bulletin de ") + TableEleves->Nom.EnQString() +
                             (prenom.isEmpty() ? QString() : QStringLiteral(" ") + prenom));
             }}),
      {"Bulletins › appréciation vidée", {"appréciations"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         Retaper(m, QString());
         int vus = 0;
         ASSERT_NO_FATAL_FAILURE(DansLAssistant(PasserEnSaisie, vus, "ColAffichageAppreciation2"));
         EXPECT_EQ(vus, 1);
       },
       [](Marche& m) {
         uint32_t n = 0;
         TypeAppreciation a;
         ASSERT_NO_FATAL_FAILURE(LireAppreciationVidee(m, 2, n, a));
         EXPECT_NE(a.Service, 0u);
         EXPECT_TRUE(DeLEleve(a.Eleve, m.Cible)) << a.Eleve;
         // When the record was not removed it must carry the deletion mark; a comment that merely
         // lost its text would not be enough.
         if (m.Changes("appréciations").Supprimes.empty()) {
           EXPECT_NE(Appreciation(n).Supprimee, 0);
         }
       }},
      {"Bulletins › orientation, assistant fermé", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         ASSERT_TRUE(FicheAffichageBulletin->ListeOrientation->isVisible());
         // The assistant shows the kind "Orientation A".
         const AuxAssistants assistant([&m](TFicheAppreciation* a) {
           // Read while the window is open, because the kind belongs to that opening. Kind 6 is
           // the one that the settings window also gives for its tab "Orientation A".
           m.Choisi = TypeAppreciationCourant;
           QTest::mouseClick(a->BtnFermer, Qt::LeftButton);
         });
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(FicheAffichageBulletin->ListeOrientation->Liste(), "2"));
         m.Verifie = static_cast<uint32_t>(assistant.Vus);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         EXPECT_EQ(m.Choisi, 6u);
         // Closing the assistant must end the entry: no field opens, and no comment is written.
         EXPECT_EQ(m.ChampsVus, 0);
       }},
      {"Bulletins › assistant, appréciation de la bibliothèque validée",
       {"appréciations", "catégories d'appréciations", "appréciations de la bibliothèque"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         // A new category and a new comment of the kind "Observation A", then that comment validated.
         const auto action = [&m](TFicheAppreciation* a) {
           // Each creation row takes its own text, queued just before its click. The category
           // comes first: the comment is created in the category that is current at that time.
           m.Frappes = {QStringLiteral("Soin")};
           CliquerCreation(a->ListeFamille->Liste());
           Attendre(20);
           m.Frappes = {QString::fromUtf8("Copie soignée")};
           CliquerCreation(a->ListeAppreciation->Liste());
           Attendre(20);
           TVekStringList* l = a->ListeAppreciation->Liste();
           // The category was created a moment ago, so its first row is the single comment it
           // holds.
           CliquerLigne(l, l->FixedRows());
           EXPECT_TRUE(a->BtnValider->isEnabled());
           QTest::mouseClick(a->BtnValider, Qt::LeftButton);
         };
         int vus = 0;
         ASSERT_NO_FATAL_FAILURE(DansLAssistant(action, vus));
         EXPECT_EQ(vus, 1);
       },
       [](Marche& m) {
         // One category and one library comment are added besides the student's own comment, which
         // gets the library's text in rubric 1, the rubric of the first comment column.
         EXPECT_EQ(m.Changes("catégories d'appréciations").Ajoutes.size(), 1u);
         EXPECT_EQ(m.Changes("appréciations de la bibliothèque").Ajoutes.size(), 1u);
         TypeAppreciation a;
         ASSERT_NO_FATAL_FAILURE(AppreciationDeLEleve(m, QString::fromUtf8("Copie soignée"), 1, a));
       }},
      {"Bulletins › assistant, appréciation glissée hors de sa liste", {"appréciations de la bibliothèque"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         // A second comment of the category, then dragged out: the window stays, then "Fermer".
         const auto action = [&m](TFicheAppreciation* a) {
           TVekStringList* l = a->ListeAppreciation->Liste();
           m.Frappes = {QStringLiteral("Brouillon")};
           CliquerCreation(l);
           Attendre(20);
           // From here on m.Cible is the library record and no longer the student, so this row's
           // check must not compare it with a student.
           m.Cible = EnregistrementNomme(TableAppreciationsGeneriques, &TypeAppreciationGenerique::Texte, QStringLiteral("Brouillon"));
           // "Brouillon" sorts before "Copie soignée": the first row.
           const int32_t ligne = l->FixedRows();
           CliquerLigne(l, ligne);
           GlisserHorsDeLaListe(l, ligne);
           Attendre(20);
           // Read before "Fermer" is clicked: the point is that the deletion itself did not close
           // the window.
           m.Verifie = a->isVisible() ? 1 : 0;
           QTest::mouseClick(a->BtnFermer, Qt::LeftButton);
         };
         int vus = 0;
         ASSERT_NO_FATAL_FAILURE(DansLAssistant(action, vus));
         EXPECT_EQ(vus, 1);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u) << "l'assistant s'est fermé";
         const Ecart& e = m.Changes("appréciations de la bibliothèque");
         // The comment is created and deleted within the same gesture, so the comparison of before
         // and after shows nothing. That it existed is proved by m.Cible, and that it is gone by
         // the search on its name.
         EXPECT_TRUE(e.Ajoutes.empty() && e.Modifies.empty()) << Decrire(e);
         EXPECT_TRUE(e.Supprimes.empty()) << Decrire(e);
         EXPECT_NE(m.Cible, 0u);
         EXPECT_EQ(EnregistrementNomme(TableAppreciationsGeneriques, &TypeAppreciationGenerique::Texte, QStringLiteral("Brouillon")), 0u);
         EXPECT_NE(EnregistrementNomme(TableAppreciationsGeneriques, &TypeAppreciationGenerique::Texte, QString::fromUtf8("Copie soignée")), 0u);
       }},
      {"Bulletins › assistant, clic sur le bulletin", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         int vus = 0;
         ASSERT_NO_FATAL_FAILURE(DansLAssistant(
             [](TFicheAppreciation*) {
               // The click goes to the second row of the card, behind the assistant. It must close
               // the assistant without opening a field, neither in the cell clicked nor in the one
               // that was double-clicked.
               QTest::mouseClick(Carte()->viewport(), Qt::LeftButton, {}, Carte()->CellRect(0, Carte()->FixedRows() + 1).center());
             },
             vus));
         m.Verifie = static_cast<uint32_t>(vus);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_TRUE(FicheAppreciation == nullptr || !FicheAppreciation->isVisible());
       }},
      {"Bulletins › assistant, « Ne pas utiliser l'assistant de saisie »", {"appréciations"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         // Switched off in its window, which stays open; then "Passer en saisie"; the next
         // cell opens its field at once.
         AuxAssistants assistant([](TFicheAppreciation* a) {
           QTest::mouseClick(a->CBAffichageAssistant, Qt::LeftButton, {}, QPoint(6, a->CBAffichageAssistant->height() / 2));
           EXPECT_TRUE(a->isVisible());
           PasserEnSaisie(a);
         });
         // One text for each of the two cells: "Un" is typed after the assistant is left, "Deux"
         // in the field that opens without it. That gives two fields seen for a single assistant.
         m.Frappes = {QStringLiteral("Un"), QStringLiteral("Deux")};
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(Carte(), "ColAffichageAppreciation1"));
         EXPECT_FALSE(AssistantSaisieActif);
         Attendre(20);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(Carte(), "ColAffichageAppreciation3"));
         m.Verifie = static_cast<uint32_t>(assistant.Vus);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         EXPECT_EQ(m.ChampsVus, 2);
         const Ecart& e = m.Changes("appréciations");
         EXPECT_EQ(e.Modifies.size(), 2u) << Decrire(e) << Messages(m);
         // Each text in the rubric of its cell, on the card of the student shown.
         std::map<uint32_t, QString> textes;
         for (uint32_t n : e.Modifies) {
           const TypeAppreciation a = Appreciation(n);
           textes[a.Rubrique] = a.Texte.EnQString();
           EXPECT_TRUE(DeLEleve(a.Eleve, m.Cible)) << "appréciation de l'élève " << a.Eleve;
         }
         EXPECT_EQ(textes, (std::map<uint32_t, QString>{{1, QStringLiteral("Un")}, {3, QStringLiteral("Deux")}}));
         // The setting is a global and not a record: it is put back for the rows that follow,
         // several of which expect the assistant.
         AssistantSaisieActif = true;
       }},
      {"Bulletins › les onglets du chef d'établissement", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(OngletBulletins(2)); },
       [](Marche&) {
         QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
         for (int i : {0, 1, 2}) EXPECT_TRUE(onglets->isTabVisible(i)) << i;
         // Tab 3 is the teacher's entry of comments, and it must stay hidden for the head. The
         // titles are checked as well, because tab 2 has another one for a teacher.
         EXPECT_FALSE(onglets->isTabVisible(3));
         EXPECT_FALSE(onglets->isTabVisible(4));
         EXPECT_EQ(onglets->tabText(2), QString::fromUtf8("Saisie par élève"));
         EXPECT_EQ(onglets->tabText(0), QString::fromUtf8("Maquettes des bulletins"));
       }},
      {"Bulletins › changement d'onglet pendant une saisie", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         // While the field is open, a click on the templates' tab: the entry is cancelled, the
         // tab stays.
         const AuxChamps champs([](QWidget*) {
           QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
           QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(0).center());
         });
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(FicheAffichageBulletin->ListeAppreciationsGenerales->Liste(), "2"));
         // The watcher's action is deferred, so the wait must come while champs still lives; the
         // count is read after it.
         Attendre(20);
         m.Verifie = static_cast<uint32_t>(champs.Vus);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         // The click on the other tab ends the entry and nothing more. With no table allowed for
         // this row, the text of the field must not have been saved.
         EXPECT_EQ(FicheBulletins->OngletBulletins->currentIndex(), 2);
         EXPECT_TRUE(AffichageBulletinAffiche);
       }},
      Taper({"Bulletins › orientation tapée après « Passer en saisie »",
             [] { return FicheAffichageBulletin->ListeOrientation->Liste(); }, "Seconde", 4, 1}),
      {"Bulletins › appréciation générale 3 limitée", {"appréciations"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         // Rubrics 1 and 2 shown: 204 characters at most.
         Retaper(m, QString(210, u'a'));
         TVekStringList* l = FicheAffichageBulletin->ListeAppreciationsGenerales->Liste();
         ASSERT_GE(l->RowCount() - l->FixedRows(), 3);
         // Third row of the list, that is general comment 3, which the check finds under rubric 3.
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(l, "2", l->FixedRows() + 2));
       },
       [](Marche& m) {
         TypeAppreciation a;
         LireAppreciation(m, QString(204, u'a'), 3, a);
       }},
      {"Bulletins › période clôturée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         // The call inverts the state, so the assertion after it makes sure that the period was
         // open before and is closed now. The second call, at the end of the gesture, opens it
         // again for the rows that follow.
         InverserCloturePeriode(static_cast<uint32_t>(PeriodeCourante));
         ASSERT_TRUE(PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante)));
         const AuxAssistants assistant(PasserEnSaisie);
         // A text is queued although no field may open: if one did, the text would be written and
         // the change seen in a table that this row may not touch.
         Retaper(m, QStringLiteral("Non"));
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(Carte(), "ColAffichageAppreciation1"));
         Attendre(20);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(FicheAffichageBulletin->ListeAppreciationsGenerales->Liste(), "2"));
         Attendre(20);
         m.Verifie = static_cast<uint32_t>(assistant.Vus);
         InverserCloturePeriode(static_cast<uint32_t>(PeriodeCourante));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 0u);
         EXPECT_EQ(m.ChampsVus, 0);
         const QString refus = QString::fromUtf8("Saisie impossible: la période est clôturée.");
         // One refusal for each double-click, the first on a subject's comment and the second on a
         // general one.
         EXPECT_EQ(m.Interaction->Messages, (std::vector<QString>{refus, refus}));
       }},
      {"Bulletins › assistant, double clic sur une appréciation", {"appréciations"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirBulletin(m));
         int vus = 0;
         ASSERT_NO_FATAL_FAILURE(DansLAssistant(
             [](TFicheAppreciation* a) {
               TVekStringList* l = a->ListeAppreciation->Liste();
               EXPECT_GT(l->RowCount(), l->FixedRows()) << "aucune appréciation de la catégorie";
               // A double-click on a library comment validates it directly: the text goes to the
               // student with no field opened and no click on "Valider".
               DoubleCliquerLigne(l, l->FixedRows());
             },
             vus, "ColAffichageAppreciation1", Carte()->FixedRows() + 1));
         EXPECT_EQ(vus, 1);
       },
       [](Marche& m) {
         TypeAppreciation a;
         ASSERT_NO_FATAL_FAILURE(AppreciationDeLEleve(m, QString::fromUtf8("Copie soignée"), 1, a));
         EXPECT_EQ(m.ChampsVus, 0);
       }},
  };
}

// ---- The library of generic comments, in the settings window ----

// The settings window "Edition des appréciations" opened from its menu; the action given on
// it, then "Fermer".
void DansLesParametres(Marche& m, std::function<void(TFicheParamAppreciation*)> Action) {
  m.Dialogue = [Action](QDialog* d) {
    auto* f = dynamic_cast<TFicheParamAppreciation*>(d);
    if (f == nullptr) return d->reject();
    Action(f);
    // Clicked after the action whatever it did, so the action must leave the window open. A fatal
    // assertion inside the action returns from the action alone and the window is still closed.
    QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
  };
  ASSERT_NO_FATAL_FAILURE(Menu("CmdAppreciations"));
}
// The same window, its library docked; the action given on the library.
void DansLaBibliotheque(Marche& m, std::function<void(TFicheAppreciation*)> Action) {
  DansLesParametres(m, [&m, Action](TFicheParamAppreciation*) {
    // Counts the openings of the settings window, so a check can tell that the action really had
    // its chance to run.
    ++m.Verifie;
    EXPECT_NE(FicheAppreciation, nullptr);
    if (FicheAppreciation != nullptr) Action(FicheAppreciation);
    // Leaves time for the typing in a field of the library to end before "Fermer" is clicked.
    Attendre(20);
  });
}
// The family's row in the family list (kind "Observation A").
int32_t LigneFamille(TFicheAppreciation* a, uint32_t Famille) {
  // Positions are counted within the current kind, so the result is right while the list shows
  // that same kind. Position 1 is the first row below the fixed ones, and 0 means not listed.
  for (uint32_t n = 1; n <= NombreFamillesGeneriquesDuType(TypeAppreciationCourant); ++n) {
    AllerFamilleGenerique(n, TypeAppreciationCourant);
    if (StatutTable > 0 && NumeroEnregistrement(TableFamillesGeneriques) == Famille)
      return a->ListeFamille->Liste()->FixedRows() + static_cast<int32_t>(n) - 1;
  }
  return 0;
}
uint32_t FamilleNommee(const char* Nom) {
  return EnregistrementNomme(TableFamillesGeneriques, &TypeFamilleGenerique::Nom, QString::fromUtf8(Nom));
}
// The family highlighted in the list.
void SurlignerFamille(TFicheAppreciation* a, uint32_t Famille) {
  const int32_t l = LigneFamille(a, Famille);
  // Not fatal: the action goes on without the click, and the settings window is closed as usual by
  // its caller.
  EXPECT_GT(l, 0) << "catégorie absente de la liste";
  if (l > 0) CliquerLigne(a->ListeFamille->Liste(), l);
}
// In the library, the family named so (the row's target) highlighted and dragged out of its list.
void GlisserFamille(Marche& m, const char* Nom) {
  m.Cible = FamilleNommee(Nom);
  // Tested before the window is opened, so a missing category stops the row with nothing left on
  // screen.
  ASSERT_NE(m.Cible, 0u);
  DansLaBibliotheque(m, [&m](TFicheAppreciation* a) {
    SurlignerFamille(a, m.Cible);
    GlisserHorsDeLaListe(a->ListeFamille->Liste(), LigneFamille(a, m.Cible));
  });
}

// These rows follow those of the report card, which create "Soin" and "Copie soignée". The
// category then becomes "Tenue" and the comment "Copie très soignée"; the category is refused for
// deletion while it holds the comment and accepted once the comment is gone.
std::vector<Commande> CommandesDeLaBibliotheque() {
  return {
      {"Appréciations › catégorie en double", {},
       [](Marche& m) {
         DansLaBibliotheque(m, [&m](TFicheAppreciation* a) {
           // Same name as "Soin" but for the capitals: the duplicate test must ignore case. The
           // comment row that follows does the same with "copie soignée".
           m.Frappes = {QStringLiteral("SOIN")};
           CliquerCreation(a->ListeFamille->Liste());
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         SeulMessage(m, "Cette catégorie existe déjà");
       }},
      {"Appréciations › appréciation en double", {},
       [](Marche& m) {
         DansLaBibliotheque(m, [&m](TFicheAppreciation* a) {
           SurlignerFamille(a, FamilleNommee("Soin"));
           m.Frappes = {QString::fromUtf8("copie soignée")};
           CliquerCreation(a->ListeAppreciation->Liste());
         });
       },
       [](Marche& m) { SeulMessage(m, "Cette appréciation est déjà dans la liste"); }},
      {"Appréciations › catégorie renommée", {"catégories d'appréciations"},
       [](Marche& m) {
         m.Cible = FamilleNommee("Soin");
         ASSERT_NE(m.Cible, 0u);
         DansLaBibliotheque(m, [&m](TFicheAppreciation* a) {
           const int32_t l = LigneFamille(a, m.Cible);
           // Leaves the action and not the whole row: the settings window is still closed, and the
           // failure is kept.
           ASSERT_GT(l, 0);
           Retaper(m, QStringLiteral("Tenue"));
           DoubleCliquerLigne(a->ListeFamille->Liste(), l);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("catégories d'appréciations").Modifies, std::set<uint32_t>{m.Cible});
         AllerAEnregistrement(TableFamillesGeneriques, m.Cible);
         EXPECT_EQ(TableFamillesGeneriques->Nom.EnQString(), QStringLiteral("Tenue"));
       }},
      {"Appréciations › appréciation renommée", {"appréciations de la bibliothèque"},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableAppreciationsGeneriques, &TypeAppreciationGenerique::Texte,
                                       QString::fromUtf8("Copie soignée"));
         ASSERT_NE(m.Cible, 0u);
         DansLaBibliotheque(m, [&m](TFicheAppreciation* a) {
           SurlignerFamille(a, FamilleNommee("Tenue"));
           TVekStringList* l = a->ListeAppreciation->Liste();
           Retaper(m, QString::fromUtf8("Copie très soignée"));
           // The category holds one comment at this point, the other having been dragged out in an
           // earlier row, so the first row is the one whose number is in m.Cible.
           DoubleCliquerLigne(l, l->FixedRows());
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("appréciations de la bibliothèque").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableAppreciationsGeneriques, m.Cible);
         EXPECT_EQ(TableAppreciationsGeneriques->Texte.EnQString(), QString::fromUtf8("Copie très soignée"));
       }},
      {"Appréciations › onglet Orientation A, catégorie Nouveau", {"catégories d'appréciations"},
       [](Marche& m) {
         DansLesParametres(m, [&m](TFicheParamAppreciation* f) {
           QTabBar* onglets = f->OngletAppreciationGenerique->tabBar();
           // The tab is found by its text, so its place among the others may change; -1 means that
           // it is missing and no click is given.
           int page = -1;
           for (int i = 0; i < onglets->count(); ++i)
             if (onglets->tabText(i) == QStringLiteral("Orientation A")) page = i;
           EXPECT_GE(page, 0);
           if (page >= 0) {
             QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(page).center());
             Attendre(20);
             m.Verifie = TypeAppreciationCourant;
             if (FicheAppreciation != nullptr) {
               m.Frappes = {QString::fromUtf8("Vœux")};
               CliquerCreation(FicheAppreciation->ListeFamille->Liste());
               Attendre(20);
             }
           }
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 6u);
         const Ecart& e = m.Changes("catégories d'appréciations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         AllerAEnregistrement(TableFamillesGeneriques, *e.Ajoutes.begin());
         // The new category must take the kind of the tab it was created on, 6 for "Orientation
         // A".
         EXPECT_EQ(TableFamillesGeneriques->Type, 6);
         EXPECT_EQ(TableFamillesGeneriques->Nom.EnQString(), QString::fromUtf8("Vœux"));
       }},
      {"Appréciations › « Ne pas utiliser l'assistant de saisie » des paramètres", {},
       [](Marche& m) {
         ASSERT_TRUE(AssistantSaisieActif);
         DansLesParametres(m, [&m](TFicheParamAppreciation* f) {
           QCheckBox* c = f->CBAffichageAssistant;
           // Read before the click: the box has to start unticked while the assistant is active,
           // because its caption is a negative.
           m.Verifie = c->isChecked() ? 1 : 0;
           QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 0u);
         EXPECT_FALSE(AssistantSaisieActif);
         // Set back for what follows: the setting is a global that this walk does not restore
         // elsewhere.
         AssistantSaisieActif = true;
       }},
      {"Appréciations › catégorie non vide glissée hors de la liste", {},
       [](Marche& m) { GlisserFamille(m, "Tenue"); },
       [](Marche& m) { SeulMessage(m, "Suppression impossible !\nCette catégorie contient des appréciations."); }},
      {"Appréciations › appréciation glissée hors de la liste", {"appréciations de la bibliothèque"},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableAppreciationsGeneriques, &TypeAppreciationGenerique::Texte,
                                       QString::fromUtf8("Copie très soignée"));
         ASSERT_NE(m.Cible, 0u);
         DansLaBibliotheque(m, [](TFicheAppreciation* a) {
           SurlignerFamille(a, FamilleNommee("Tenue"));
           TVekStringList* l = a->ListeAppreciation->Liste();
           CliquerLigne(l, l->FixedRows());
           GlisserHorsDeLaListe(l, l->FixedRows());
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("appréciations de la bibliothèque").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         // A library comment is deleted without any question, unlike a template, which asks first.
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Appréciations › catégorie vide glissée hors de la liste", {"catégories d'appréciations"},
       [](Marche& m) { GlisserFamille(m, "Tenue"); },
       [](Marche& m) {
         // Possible now because the row before removed the last comment of the category; with one
         // left, the deletion is refused with a message.
         EXPECT_EQ(m.Changes("catégories d'appréciations").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
       }},
  };
}


// ---- The teacher's comment entry ----

// The comment-entry tab on one of the teacher's classes, trimester 1, and a service of the
// pick list: his own, or another teacher's; false when the list offers none such.
bool ChoisirService(uint32_t Classe, bool Sien) {
  // Non-fatal checks, because this function returns a value. A failure is noted and the search
  // goes on, so callers must rely on the result and not on having come back.
  EXPECT_NO_FATAL_FAILURE(OngletBulletins(3));
  EXPECT_TRUE(BulletinClientAffiche);
  EXPECT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, Classe));
  if (SelecteurPeriodeAffiche && FicheAffichagePeriode != nullptr) {
    EXPECT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 1")));
  }
  TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
  for (int32_t r = services->FixedRows(); r < services->RowCount(); ++r) {
    CliquerLigne(services, r);
    // Some rows of the pick list select no service; they are clicked like the others and passed
    // over.
    if (ServiceCourantSelection == 0) continue;
    AllerAEnregistrement(TableServices, ServiceCourantSelection);
    // With Sien true this looks for a service of the current teacher, with false for one that is
    // not his. The search stops on the match, which stays selected, and callers then read it from
    // ServiceCourantSelection.
    if ((TableServices->Professeur == ProfesseurCourant) == Sien) return true;
  }
  return false;
}
// The student of the list's first row (record number).
uint32_t EleveDeLaPremiereLigne() {
  AllerAPosition(FicheBulletinClient->Modele.Lignes, 1, 1);
  if (StatutTable <= 0) return 0;
  // The line holds a position in order 2 of the students and not a record number; the conversion
  // goes through the table. Zero is returned for an empty list or a student not found.
  AllerAPosition(TableEleves, 2, FicheBulletinClient->Modele.Lignes->PositionEleve);
  return StatutTable > 0 ? NumeroEnregistrement(TableEleves) : 0;
}
// One of his services on the comment-entry tab of his class, kept in m.Choisi.
void SonService(Marche& m, uint32_t Classe) {
  ASSERT_TRUE(ChoisirService(Classe, true)) << "aucun service de l'enseignant offert";
  m.Choisi = ServiceCourantSelection;
}
// The comment-entry list of the service.
TVekStringList* ListeDuService() { return FicheBulletinClient->ListeBulletinClient->Liste(); }
// The first row's comment cell of that column, typed over after "Passer en saisie"; Vus: the
// times the assistant showed.
void TaperDansLaListe(Marche& m, const QString& Texte, const char* Colonne, int& Vus) {
  const AuxAssistants assistant(PasserEnSaisie);
  Retaper(m, Texte);
  ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(ListeDuService(), Colonne));
  // Read after the double-click, while the watcher still lives; a cell that the teacher may not
  // edit would give 0.
  Vus = assistant.Vus;
}
// The per-student view ("Graphiques").
void OuvrirGraphiques() {
  ASSERT_NO_FATAL_FAILURE(OngletBulletins(3));
  QTest::mouseClick(FicheBulletins->BtnAffEleve, Qt::LeftButton);
  ASSERT_TRUE(SaisieAppreciationsAffichee);
  ASSERT_NE(FicheAppreciationBulletin, nullptr);
  // At least two students are needed for the rows on "next" and "previous" to show a move.
  ASSERT_GT(FicheAppreciationBulletin->ComboEleve->count(), 1);
}
// The per-student view on a service of its list: one of his own, or another teacher's.
void ServiceDesGraphiques(bool Sien) {
  ASSERT_NO_FATAL_FAILURE(OuvrirGraphiques());
  QComboBox* services = FicheAppreciationBulletin->ComboService;
  // Each service is really chosen in the box, so on a match the screen is already on it. The loop
  // leaves TableServices on the last service tried, and the assertion after it reads that same
  // record.
  for (int i = 0; i < services->count(); ++i) {
    ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(services, services->itemText(i)));
    AllerAEnregistrement(TableServices, ServiceCourantSelection);
    if ((TableServices->Professeur == ProfesseurCourant) == Sien) break;
  }
  ASSERT_EQ(TableServices->Professeur == ProfesseurCourant, Sien)
      << (Sien ? "aucun service de l'enseignant" : "aucun service d'un autre professeur");
}
// The comment cell of a row of the per-student view (from the first), the text typed after
// "Passer en saisie"; m.Verifie: the times the assistant showed.
void TaperDansLesGraphiques(Marche& m, const QString& Texte, int32_t Rang) {
  const AuxAssistants assistant(PasserEnSaisie);
  m.Frappes = {Texte};
  TVekStringList* l = FicheAppreciationBulletin->ListeAppreciation;
  // Rang counts from 0 below the fixed rows, one row for each period: rank 1 is the second
  // trimester, as the check of that row confirms.
  ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(l, "1", l->FixedRows() + Rang));
  m.Verifie = static_cast<uint32_t>(assistant.Vus);
}

// The PDF file the comment sheets print to.
QString FichierFeuilles() {
  // Static, so the gesture that prints and the check that reads get the same file; the folder is
  // created at the first call and removed when the program ends.
  static QTemporaryDir dossier;
  return dossier.filePath(QStringLiteral("appreciations.pdf"));
}
// The subject's name a sheet prints for a service.
QString MatiereImprimee(uint32_t Service) {
  AllerAEnregistrement(TableServices, Service);
  QString t;
  // Works on the current service, hence the move before it, and returns the name through its
  // argument.
  NomMatiereService(t);
  return t;
}

std::vector<Commande> CommandesDeLEnseignant(const std::set<uint32_t>& Siennes) {
  // The class with the lowest record number among his own. The set must not be empty, which the
  // walk asserts before it calls this.
  const uint32_t classe = *Siennes.begin();
  // The caption of the comments assistant, as a row's gesture read it.
  const auto titre = std::make_shared<QString>();
  return {
      {"Enseignant › Bulletins, ses onglets", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletins")); },
       [](Marche&) {
         ASSERT_NE(FicheBulletins, nullptr);
         QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
         EXPECT_FALSE(onglets->isTabVisible(0));
         EXPECT_FALSE(onglets->isTabVisible(1));
         EXPECT_TRUE(onglets->isTabVisible(3));
         EXPECT_FALSE(onglets->isTabVisible(4));
         EXPECT_EQ(onglets->tabText(3), QString::fromUtf8("Saisie des appréciations"));
         // The per-student tab may or may not be offered to a teacher, so its title is checked
         // just when it shows.
         if (onglets->isTabVisible(2)) {
           EXPECT_EQ(onglets->tabText(2), QString::fromUtf8("Bulletins par élève"));
         }
       }},
      {"Enseignant › Saisie des appréciations, appréciation de son service", {"appréciations"},
       [classe](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SonService(m, classe));
         m.Cible = EleveDeLaPremiereLigne();
         ASSERT_NE(m.Cible, 0u);
         int vus = 0;
         ASSERT_NO_FATAL_FAILURE(TaperDansLaListe(m, QString::fromUtf8("Sérieux"), "ColAffichageAppreciation1", vus));
         m.Verifie = static_cast<uint32_t>(vus);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         TypeAppreciation a;
         ASSERT_NO_FATAL_FAILURE(LireAppreciation(m, QString::fromUtf8("Sérieux"), 1, a));
         EXPECT_EQ(a.Service, m.Choisi);
         AllerAEnregistrement(TableServices, m.Choisi);
         AllerAEnregistrement(TableMatieres, TableServices->Matiere);
         // Two blanks before the subject, as the screen writes them; the comparison is exact.
         EXPECT_EQ(FicheBulletinClient->PanelTitreBulletinClient->Caption(),
                   QString::fromUtf8("Appréciations pour le service  ") + TableMatieres->Libelle.EnQString());
         AllerAEnregistrement(TableEleves, m.Cible);
         // The comment's student may be stored as an identifier or as a record number, so both are
         // accepted.
         EXPECT_TRUE(DeLEleve(a.Eleve, TableEleves->Identifiant) || a.Eleve == m.Cible) << a.Eleve;
       }},
      {"Enseignant › Saisie des appréciations, Imprimer la feuille de son service", {},
       [classe](Marche& m) {
         // The head lets the teachers print ("Impression des bulletins et des relevés de notes").
         AutoriserImprBulletin = 1;
         ASSERT_NO_FATAL_FAILURE(SonService(m, classe));
         // A sheet left by an earlier run would satisfy the check even if nothing were printed
         // this time.
         QFile::remove(FichierFeuilles());
         m.Dialogue = [&m](QDialog* d) {
           auto* f = qobject_cast<TFicheParamImpBulletinClient*>(d);
           if (f == nullptr) {
             d->reject();
             return;
           }
           m.Verifie = f->RadioBtnSelection->isEnabled() && f->RadioBtnSelection->isChecked();
           // The printer and the file must be set before "Valider" is clicked, because the click
           // starts the printing.
           Imprimante.SetPrinterIndex(static_cast<int>(Imprimante.Printers().indexOf(TVekPrinter::NomImprimantePdf())));
           Imprimante.FichierPdf = FichierFeuilles();
           QTest::mouseClick(f->BtnValider, Qt::LeftButton);
         };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdImpressionContexte"));
         // The path is cleared so that a later print does not go to this file.
         Imprimante.FichierPdf.clear();
       },
       [](Marche& m) {
         AutoriserImprBulletin = 0;
         EXPECT_EQ(m.Verifie, 1u) << "« des services sélectionnés » choisi";
         const QStringList pages = TextePdf(FichierFeuilles()).split(u'\f', Qt::SkipEmptyParts);
         ASSERT_FALSE(pages.isEmpty());
         // Every page is the sheet of the highlighted service; no other service of the list is printed.
         const QString sien = QStringLiteral("Service : ") + MatiereImprimee(m.Choisi) + QStringLiteral(" /");
         std::set<uint32_t> autres;
         for (PremierEnregistrement(ListeServicesEcran.Lignes, 1); StatutTable > 0;
              EnregistrementSuivant(ListeServicesEcran.Lignes, 1))
           if (const uint32_t s = ListeServicesEcran.Lignes->Service; s != m.Choisi) autres.insert(s);
         for (const QString& p : pages) {
           EXPECT_TRUE(p.contains(QStringLiteral("APPRECIATIONS"))) << p.toStdString();
           EXPECT_EQ(p.count(QStringLiteral("Service : ")), 1) << p.toStdString();
           // simplified reduces runs of blanks and line breaks to one blank, so a heading cut over
           // two lines in the extracted text is still found.
           EXPECT_TRUE(p.simplified().contains(sien)) << sien.toStdString() << "\n" << p.toStdString();
         }
         for (uint32_t a : autres) {
           const QString nom = QStringLiteral("Service : ") + MatiereImprimee(a) + QStringLiteral(" /");
           // Another service of the same subject prints the same heading and cannot be told apart
           // by it, so it is left out of this check.
           if (nom != sien) EXPECT_FALSE(pages.join(QString()).simplified().contains(nom)) << nom.toStdString();
         }
       }},
      {"Enseignant › Saisie des appréciations, appréciation vidée", {"appréciations"},
       [classe](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SonService(m, classe));
         int vus = 0;
         ASSERT_NO_FATAL_FAILURE(TaperDansLaListe(m, QString(), "ColAffichageAppreciation2", vus));
       },
       [](Marche& m) {
         uint32_t n = 0;
         TypeAppreciation a;
         ASSERT_NO_FATAL_FAILURE(LireAppreciationVidee(m, 2, n, a));
         EXPECT_EQ(a.Service, m.Choisi);
       }},
      {"Enseignant › Saisie des appréciations, tri par la moyenne", {},
       [classe](Marche&) {
         ASSERT_TRUE(ChoisirService(classe, true));
         TVekSortedStringList* liste = FicheBulletinClient->ListeBulletinClient;
         TCurseurTri* c = liste->Curseur(1);
         ASSERT_NE(c, nullptr);
         // Dropped on a comment column: the sort goes to the average.
         const int cible = liste->Liste()->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 30;
         QTest::mousePress(c, Qt::LeftButton, {}, QPoint(9, 9));
         // The event's position is relative to the cursor's own widget, hence the subtraction:
         // target 230 with the cursor at 150 gives 80. It is worked out again for the release,
         // since the cursor may have moved with the mouse.
         QTest::mouseMove(c, QPoint(cible - c->x(), 9));
         QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(cible - c->x(), 9));
       },
       [](Marche&) {
         EXPECT_EQ(FicheBulletinClient->ListeBulletinClient->ColonneTri(1), QStringLiteral("3"));
         EXPECT_EQ(ColonneTriBulletinClient, 3);
         // From the highest average down (the codes first).
         TypeLigneBulletinClient*& lignes = FicheBulletinClient->Modele.Lignes;
         uint32_t precedente = 0xFFFFFFFF;
         for (PremierEnregistrement(lignes, 1); StatutTable > 0; EnregistrementSuivant(lignes, 1)) {
           // Taken as an unsigned 16-bit number, a negative value goes to the top of the range,
           // for example -1 to 65535; this is how the codes are expected ahead of the averages.
           const uint32_t cle = static_cast<uint16_t>(lignes->Moyenne);
           EXPECT_LE(cle, precedente);
           precedente = cle;
         }
         // The sort column is a global that outlives the row; it is put back to the first column
         // for the rows that follow.
         ColonneTriBulletinClient = 1;
       }},
      {"Enseignant › Graphiques pendant une saisie", {},
       [classe](Marche& m) {
         ASSERT_TRUE(ChoisirService(classe, true));
         // Once the field is open (after the assistant), a click on "Graphiques": the entry is
         // cancelled, the list stays.
         const AuxChamps champs([](QWidget*) { QTest::mouseClick(FicheBulletins->BtnAffEleve, Qt::LeftButton); });
         const AuxAssistants assistant(PasserEnSaisie);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(ListeDuService(), "ColAffichageAppreciation1"));
         Attendre(20);
         m.Verifie = static_cast<uint32_t>(champs.Vus);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         // Mode 1 is the list: the setting, the two screens and the two buttons must all agree
         // that the view did not change.
         EXPECT_EQ(ModeAffichageAppreciations, 1);
         EXPECT_TRUE(BulletinClientAffiche);
         EXPECT_FALSE(SaisieAppreciationsAffichee);
         EXPECT_FALSE(FicheBulletins->BtnAffEleve->Down());
         EXPECT_TRUE(FicheBulletins->BtnAffListe->Down());
       }},
      {"Enseignant › Saisie des appréciations, service d'un autre professeur", {},
       [classe](Marche& m) {
         ASSERT_TRUE(ChoisirService(classe, false)) << "aucun service d'un autre professeur offert";
         m.Choisi = ServiceCourantSelection;
         TVekStringList* l = ListeDuService();
         const int x = l->XColonneNommee(QStringLiteral("ColAffichageAppreciation1"));
         ASSERT_GE(x, 0);
         const QPoint cellule(x + 5, l->CellRect(0, l->FixedRows()).top() + 5);
         // From beside the cell: a move to where the mouse already is (a walk before left it
         // there) is no move.
         QTest::mouseMove(l->viewport(), cellule + QPoint(0, l->CellRect(0, l->FixedRows()).height()));
         QTest::mouseMove(l->viewport(), cellule);
         // The forbidden cursor may be set on the list or on its viewport, so either is accepted.
         m.Verifie = l->viewport()->cursor().shape() == Qt::ForbiddenCursor || l->cursor().shape() == Qt::ForbiddenCursor;
         const AuxAssistants assistant(PasserEnSaisie);
         // Queued so that a field opened by mistake would write "Non" and be caught; in this row
         // m.ChoixVus holds the times the assistant showed.
         Retaper(m, QStringLiteral("Non"));
         DoubleCliquerLigne(l, l->FixedRows(), x + 5);
         m.ChoixVus = assistant.Vus;
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u) << "curseur";
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_EQ(m.ChampsVus, 0);
       }},
      {"Enseignant › Graphiques, Suivant >", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirGraphiques());
         m.Verifie = static_cast<uint32_t>(FicheAppreciationBulletin->ComboEleve->currentIndex());
         m.Cible = FicheAppreciationBulletin->EleveAffiche;
         QTest::mouseClick(FicheAppreciationBulletin->BtnSuivant, Qt::LeftButton);
       },
       [](Marche& m) {
         QComboBox* c = FicheAppreciationBulletin->ComboEleve;
         // The move wraps round: with 25 students, index 24 is followed by 0.
         EXPECT_EQ(c->currentIndex(), (static_cast<int>(m.Verifie) + 1) % c->count());
         EXPECT_NE(FicheAppreciationBulletin->EleveAffiche, m.Cible);
         AllerAEnregistrement(TableEleves, FicheAppreciationBulletin->EleveAffiche);
         const QString nom = TableEleves->Nom.EnQString(), prenom = TableEleves->Prenoms.EnQString();
         // The box gives the first names before the name, the label the other way round; each is
         // compared with its own order.
         EXPECT_EQ(c->currentText(), prenom + QStringLiteral(" ") + nom);
         // His whole first names, in the label whole or shown whole on hover.
         const QLabel* etiquette = FicheAppreciationBulletin->LabelNomEleve;
         EXPECT_EQ(FicheAppreciationBulletin->NomEleveAffiche, nom + QStringLiteral(" ") + prenom);
         // A label too narrow for the whole name must give it in its tooltip; one of the two has
         // to hold it entire.
         EXPECT_TRUE(etiquette->text() == FicheAppreciationBulletin->NomEleveAffiche ||
                     etiquette->toolTip() == FicheAppreciationBulletin->NomEleveAffiche)
             << etiquette->text().toStdString();
       }},
      {"Enseignant › Graphiques, < Précédent sur le premier élève", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirGraphiques());
         QComboBox* c = FicheAppreciationBulletin->ComboEleve;
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(c, c->itemText(0)));
         QTest::mouseClick(FicheAppreciationBulletin->BtnPrecedent, Qt::LeftButton);
         // From the first student, "previous" must go round to the last one, index count - 1.
         m.Verifie = static_cast<uint32_t>(c->count() - 1);
       },
       [](Marche& m) {
         EXPECT_EQ(FicheAppreciationBulletin->ComboEleve->currentIndex(), static_cast<int>(m.Verifie));
         AllerAEnregistrement(TableEleves, FicheAppreciationBulletin->EleveAffiche);
         EXPECT_TRUE(FicheAppreciationBulletin->ComboEleve->currentText().contains(TableEleves->Nom.EnQString()));
       }},
      {"Enseignant › Graphiques, appréciation du trimestre 2", {"appréciations"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(ServiceDesGraphiques(true));
         m.Cible = FicheAppreciationBulletin->EleveAffiche;
         m.Choisi = ServiceCourantSelection;
         // Rank 1 is the second row, so the comment must be stored for period 2, even though the
         // other rows work in trimester 1.
         ASSERT_NO_FATAL_FAILURE(TaperDansLesGraphiques(m, QString::fromUtf8("Progrès"), 1));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         TypeAppreciation a;
         ASSERT_NO_FATAL_FAILURE(LireAppreciation(m, QString::fromUtf8("Progrès"), 1, a));
         EXPECT_EQ(a.Periode, 2u);
         AllerAEnregistrement(TableServices, m.Choisi);
         // The comment may be stored on the service chosen or on its parent, for a service that is
         // part of another.
         EXPECT_TRUE(a.Service == m.Choisi || a.Service == TableServices->Parent) << a.Service;
         AllerAEnregistrement(TableEleves, m.Cible);
         EXPECT_TRUE(a.Eleve == m.Cible || a.Eleve == TableEleves->Identifiant) << a.Eleve;
         EXPECT_FALSE(FicheAppreciationBulletin->LignesCase(0, FicheAppreciationBulletin->ListeAppreciation->FixedRows() + 1).isEmpty());
       }},
      {"Enseignant › Graphiques, service d'un autre professeur", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(ServiceDesGraphiques(false));
         // With a service that is not his, neither the assistant nor a field may open, and with no
         // table allowed nothing may be written.
         ASSERT_NO_FATAL_FAILURE(TaperDansLesGraphiques(m, QStringLiteral("Non"), 0));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 0u);
         EXPECT_EQ(m.ChampsVus, 0);
       }},
      {"Enseignant › Graphiques, une autre classe", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirGraphiques());
         QComboBox* classes = FicheAppreciationBulletin->ComboClasse;
         ASSERT_GT(classes->count(), 1);
         const int autre = classes->currentIndex() == 0 ? 1 : 0;
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(classes, classes->itemText(autre)));
         // ClassesCombo runs parallel to the items of the box: the same index gives the class's
         // record number.
         m.Cible = FicheAppreciationBulletin->ClassesCombo[static_cast<std::size_t>(autre)];
       },
       [](Marche& m) {
         // The class list follows, and the services offered are the class's.
         TVekStringList* liste = FicheListeClasses->Liste->Liste();
         ASSERT_EQ(liste->NombreLignesSelectionnees(), 1u);
         EXPECT_EQ(FicheListeClasses->EnregistrementLigne(static_cast<int32_t>(liste->LigneSelectionnee(1))), m.Cible);
         AllerAEnregistrement(TableClasses, m.Cible);
         EXPECT_EQ(FicheAppreciationBulletin->LabelNomClasse->text(), TableClasses->Nom.EnQString());
         ASSERT_NE(ServiceCourantSelection, 0u);
         AllerAEnregistrement(TableServices, ServiceCourantSelection);
         const uint32_t classe = TableServices->Classe;
         // A service given to a group may be recorded under another class than the one chosen, so
         // it is accepted here.
         EXPECT_TRUE(classe == m.Cible || TableServices->Groupe != 0) << "service de la classe " << classe;
       }},
      {"Enseignant › Graphiques, puis la liste", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(OuvrirGraphiques());
         QTest::mouseClick(FicheBulletins->BtnAffListe, Qt::LeftButton);
       },
       [](Marche&) {
         EXPECT_EQ(ModeAffichageAppreciations, 1);
         EXPECT_TRUE(BulletinClientAffiche);
         EXPECT_FALSE(SaisieAppreciationsAffichee);
       }},
      {"Enseignant › Saisie des appréciations, chaque élève nommé entier, l'assistant nomme le sien", {},
       [classe, titre](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SonService(m, classe));
         m.Cible = EleveDeLaPremiereLigne();
         // The assistant on the first row's comment: its caption read, then Échap.
         const AuxAssistants assistant([titre](TFicheAppreciation* a) {
           *titre = a->windowTitle();
           // The assistant is left by Escape once its title has been read, so no field opens and
           // nothing is written.
           QTest::keyClick(a, Qt::Key_Escape);
         });
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(ListeDuService(), "ColAffichageAppreciation1"));
         m.Verifie = static_cast<uint32_t>(assistant.Vus);
       },
       [titre](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         AllerAEnregistrement(TableEleves, m.Cible);
         const QString nom = TableEleves->Nom.EnQString() + u' ' + TableEleves->Prenoms.EnQString();
         // Just the end of the title is compared, since the words before the name are not what
         // this row is about.
         EXPECT_TRUE(titre->endsWith(nom)) << titre->toStdString() << " / " << nom.toStdString();
         // With the room the window leaves, every name whole with its first names.
         TVekStringList* l = ListeDuService();
         for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r)
           EXPECT_TRUE(l->TexteEntierCellule(0, r).isEmpty()) << l->TexteEntierCellule(0, r).toStdString();
         textes::ListesLisiblesAPart(l->window(), QString::fromUtf8("saisie des appréciations"));
       }},
  };
}

}  // namespace

// The head of establishment gives each command of the report-card screens once, on the record
// he highlighted.
void CommandesDesEcrans::LesBulletinsEtLesAppreciations() {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  std::vector<Commande> commandes = CommandesDesMaquettes();
  // The library's rows come last because they look up the category and the comment that the
  // report-card rows create. Everything goes in one list, so that Parcourir runs it as one walk on
  // the same base.
  for (auto* f : {CommandesDeLaMiseEnPage, CommandesDuBulletin, CommandesDeLaBibliotheque})
    for (Commande& c : f()) commandes.push_back(std::move(c));
  Parcourir(commandes, interaction);
}
TEST_F(CommandesDesEcrans, LesBulletinsEtLesAppreciations) { LesBulletinsEtLesAppreciations(); }
// On the second school, the report card and its comments, where its students' names and comments
// show; the templates, the layout and the library hold no student and are walked on the first.
TEST_F(CommandesDeLEcoleReelle, LesBulletinsEtLesAppreciations) {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  // Just this group of rows: the template and layout rows are not needed by it, and it creates by
  // itself the library comment that it reuses.
  Parcourir(CommandesDuBulletin(), interaction);
}

// A teacher enters the comments of his services, in the list and student by student; the
// template and layout tabs are not his.
void CommandesDesEcrans::LesAppreciationsDUnEnseignant() {
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  ASSERT_GT(ProfesseurCourant, 1u);
  // The rows take the first class of this set when they are built, so an empty set must stop the
  // test here.
  ASSERT_FALSE(Donnees.ClassesEnseignant.empty());
  Parcourir(CommandesDeLEnseignant(Donnees.ClassesEnseignant), interaction);
  // The view the teacher left outlives his start in this process: the next start is the head's.
  ModeAffichageAppreciations = 1;
}
TEST_F(CommandesDesEcrans, LesAppreciationsDUnEnseignant) { LesAppreciationsDUnEnseignant(); }
TEST_F(CommandesDeLEcoleReelle, LesAppreciationsDUnEnseignant) { LesAppreciationsDUnEnseignant(); }
