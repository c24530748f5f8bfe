// Every command of the resource, grade and report-card screens, given once through real clicks
// and keys on a generated school: each one changes what it says on the highlighted record, and
// nothing else, or shows its refusal.

#include "MarcheDesCommandes.h"
#include "TailleEcran.h"
#include "TextesRognes.h"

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
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalAppreciationGenerique.h"
#include "KalFamilleGenerique.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationGroupeEleve.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "KalSousMatiere.h"
#include "KalTables.h"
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

#include <cstddef>
#include <deque>
#include <iostream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace commandes;

namespace {

// Builds the head's first list of commands. An entry holds a label, the names of the tables it may
// change, a lambda that gives the command and a lambda that checks the result. The order is part
// of the test: later entries delete, reopen or reuse what earlier ones created, and several rely
// on the screen or selection left behind, so entries can't be moved or dropped one at a time.
std::vector<Commande> CommandesDuChef(const Ecole& E) {
  // Record numbers handed from one command to a later one. They are static because the lambdas run
  // after this function has returned: a static needs no capture, whereas a plain local captured by
  // reference would be gone by then. The check of a creation fills the number, and the matching
  // deletion reads it.
  static uint32_t musique = 0, francais = 0, professeur = 0, classe = 0;
  (void)E;
  return {
      {"Matières › Nouveau", {"matières", "sous-matières"},
       [](Marche& m) {
         // A gtest ASSERT leaves only the function it stands in, so a fatal failure inside the
         // helper would not stop this lambda. The ASSERT_NO_FATAL_FAILURE wrapper does stop it,
         // which keeps the clicks below from running on a screen that never opened.
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesMatieres"));
         // The texts to type are queued before the click, because the entry field opens as a
         // result of the click and takes its text from here.
         m.Frappes = {QStringLiteral("Musique"), QString()};
         CliquerCreation(FicheListeMatieres->Liste->Liste());
       },
       [](Marche& m) {
         // Must be fatal: the next line dereferences begin(), which is undefined on an empty set.
         // The messages shown during the command are added to the failure text, since a refusal is
         // the likeliest cause of a missing record.
         ASSERT_EQ(m.Changes("matières").Ajoutes.size(), 1u) << Messages(m);
         musique = *m.Changes("matières").Ajoutes.begin();
         // Moves the table to the new record. The reads through TableMatieres-> that follow return
         // the fields of the record the table stands on, so they are only right after this call.
         AllerAEnregistrement(TableMatieres, musique);
         EXPECT_EQ(TableMatieres->Libelle.EnQString(), QStringLiteral("Musique"));
         // The code was not typed, it is derived from the label: "Musique" has seven letters and
         // the expected code is its first six in capitals, MUSIQU.
         EXPECT_EQ(TableMatieres->Code.EnQString(), QStringLiteral("MUSIQU"));
         EXPECT_TRUE(m.Changes("matières").Modifies.empty());
         // LigneGrille gives the grid row of a record, and 0 when the grid does not show it. The
         // deletion below uses the same call, expecting 0.
         EXPECT_GT(LigneGrille(FicheListeMatieres, musique), 0);
       }},
      {"Matières › Supprimer la sélection", {"matières", "sous-matières"},
       [](Marche& m) {
         // Zero means the creation entry never stored a number; going on would highlight and
         // delete something other than the subject made for this purpose.
         ASSERT_NE(musique, 0u);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, musique));
         // The answer to any confirmation is set before the command is given, because the question
         // comes up while the command is still running and there is no later moment to answer it.
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         // Comparing with a whole set checks two things at once: the subject is gone, and no other
         // subject went with it.
         EXPECT_EQ(m.Changes("matières").Supprimes, std::set<uint32_t>{musique}) << Messages(m);
         EXPECT_TRUE(m.Changes("matières").Ajoutes.empty() && m.Changes("matières").Modifies.empty());
         EXPECT_EQ(LigneGrille(FicheListeMatieres, musique), 0);
       }},
      {"Matières › Equivalence", {"matières"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesMatieres"));
         // The helper receives the grid, the row lookup, the record to change and the reading of
         // the current value as functions, so each is evaluated when the helper needs it and not
         // when the list is built. The record worked on and the value picked come back in m.Cible
         // and m.Choisi, which the check reads.
         ASSERT_NO_FATAL_FAILURE(DonnerParCellule(
             m, {[] { return FicheListeMatieres->Liste->Liste(); },
                 [](uint32_t n) { return LigneGrille(FicheListeMatieres, n); },
                 [] { return EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8("Français")); },
                 "ColMatiereEquivalence", 60,
                 [](uint32_t n) {
                   // The table has to be moved to the record first; otherwise the value returned
                   // would belong to whichever subject was read last.
                   AllerAEnregistrement(TableMatieres, n);
                   return TableMatieres->MetaMatiere;
                 }}));
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(m.Changes("matières").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         // Rules out a pick of 0: the last comparison would then also hold for a field that
         // contains 0, and would prove nothing about the choice.
         ASSERT_NE(m.Choisi, 0u);
         AllerAEnregistrement(TableMatieres, m.Cible);
         EXPECT_EQ(TableMatieres->MetaMatiere, m.Choisi);
       }},
      {"Matières › sous-matière, Nouveau", {"sous-matières"},
       [](Marche& m) {
         // Kept in the static and not in a local, because the check below and the next entry,
         // which deletes the sub-subject, both need the same parent.
         francais = EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8("Français"));
         ASSERT_NE(francais, 0u);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, francais));
         // The detail sheet is reached through a global pointer, so it is tested once the subject
         // is highlighted and before its list is dereferenced.
         ASSERT_NE(FicheAffichageDonneeMatiere, nullptr);
         m.Frappes = {QStringLiteral("Projet")};
         CliquerCreation(FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("sous-matières").Ajoutes.size(), 1u) << Messages(m);
         AllerAEnregistrement(TableSousMatieres, *m.Changes("sous-matières").Ajoutes.begin());
         EXPECT_EQ(TableSousMatieres->Libelle.EnQString(), QStringLiteral("Projet"));
         AllerAEnregistrement(TableMatieres, francais);
         // The link to the parent may be stored as the subject's record number or as its
         // Identifiant, and both are accepted. The table was moved to the French subject just
         // above so that the Identifiant read here is the right one.
         EXPECT_TRUE(TableSousMatieres->Matiere == francais || TableSousMatieres->Matiere == TableMatieres->Identifiant);
       }},
      {"Matières › sous-matière, Suppr", {"sous-matières"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, francais));
         TVekStringList* l = FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste();
         int32_t ligne = 0;
         // The rows of the grid follow the order of TableNomsSousMatieres, so the entry at index i
         // stands i rows below the fixed ones: with two fixed rows, index 3 is grid row 5. The
         // record number is kept along the way for the check. If the name is absent, ligne stays 0
         // and the assertion after the loop stops the command before the key is sent.
         for (std::size_t i = 0; i < TableNomsSousMatieres.size(); ++i)
           if (TableNomsSousMatieres[i].Nom == QStringLiteral("Projet")) {
             ligne = l->FixedRows() + static_cast<int32_t>(i);
             m.Cible = TableNomsSousMatieres[i].Enregistrement;
           }
         ASSERT_GT(ligne, 0);
         CliquerLigne(l, ligne);
         ASSERT_GT(ligne, 0);
         m.Interaction->ReponseParDefaut = mrYes;
         // The key goes straight to the grid widget, on the row just clicked; this covers the
         // keyboard way of deleting, where the subject above was deleted through the menu.
         QTest::keyClick(l, Qt::Key_Delete);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("sous-matières").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
       }},
      {"Professeurs › Nouveau", {"professeurs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesProfesseurs"));
         // One text for each field in the order they open: the last name, then the first name, as
         // the check reads them back.
         m.Frappes = {QStringLiteral("Nouvel"), QStringLiteral("Anne")};
         CliquerCreation(FicheListeProfesseurs->ListeProfesseurs->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("professeurs").Ajoutes.size(), 1u) << Messages(m);
         professeur = *m.Changes("professeurs").Ajoutes.begin();
         AllerAEnregistrement(TableProfesseurs, professeur);
         EXPECT_EQ(TableProfesseurs->Nom.EnQString(), QStringLiteral("Nouvel"));
         EXPECT_EQ(TableProfesseurs->Prenom.EnQString(), QStringLiteral("Anne"));
         EXPECT_TRUE(m.Changes("professeurs").Modifies.empty());
         // The new teacher is the only one selected.
         EXPECT_EQ(FicheListeProfesseurs->ListeProfesseurs->Liste()->NombreLignesSelectionnees(), 1u);
         // Index 1 is the first element of this selection, not the second, so the count is
         // verified first: with a count of 0 the next line would read an entry that was never
         // filled.
         ASSERT_EQ(OrdreSelectionProfesseurs.Nombre, 1u);
         EXPECT_EQ(OrdreSelectionProfesseurs[1], professeur);
       }},
      {"Professeurs › Supprimer la sélection", {"professeurs"},
       [](Marche& m) {
         // The new teacher is the highlighted one.
         ASSERT_NE(professeur, 0u);
         // Nothing is highlighted here: the command acts on the selection left by the creation.
         // These two assertions stop it before the deletion if another teacher, or more than one,
         // is selected, since the confirmation is answered yes without being read.
         ASSERT_EQ(OrdreSelectionProfesseurs.Nombre, 1u);
         ASSERT_EQ(OrdreSelectionProfesseurs[1], professeur);
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("professeurs").Supprimes, std::set<uint32_t>{professeur}) << Messages(m);
         EXPECT_TRUE(m.Changes("professeurs").Modifies.empty());
       }},
      {"Classes › Nouvelle", {"classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         m.Frappes = {QStringLiteral("ZA")};
         CliquerCreation(FicheListeClasses->Liste->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("classes").Ajoutes.size(), 1u) << Messages(m);
         // Stored for the deletion entry that follows, so that the class removed is the one
         // created here and not one that carries the school's students.
         classe = *m.Changes("classes").Ajoutes.begin();
         AllerAEnregistrement(TableClasses, classe);
         EXPECT_EQ(TableClasses->Nom.EnQString(), QStringLiteral("ZA"));
         EXPECT_TRUE(m.Changes("classes").Modifies.empty());
         EXPECT_GT(LigneGrille(FicheListeClasses, classe), 0);
       }},
      {"Classes › Supprimer la sélection", {"classes"},
       [](Marche& m) {
         ASSERT_NE(classe, 0u);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, classe));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         const Ecart& c = m.Changes("classes");
         // Decrire adds the differences found to the failure text, which tells a deletion that did
         // not happen from one that also touched other classes.
         EXPECT_EQ(c.Supprimes, std::set<uint32_t>{classe}) << Decrire(c) << Messages(m);
         EXPECT_TRUE(c.Ajoutes.empty() && c.Modifies.empty()) << Decrire(c);
         EXPECT_EQ(LigneGrille(FicheListeClasses, classe), 0);
       }},
      {"Classes › Niveau", {"classes"},
       [](Marche& m) {
         // Works on the second class, given as a function and looked up when the helper calls it.
         // The reader at the end returns the level held by the class.
         ASSERT_NO_FATAL_FAILURE(DonnerParCellule(
             m, {[] { return FicheListeClasses->Liste->Liste(); },
                 [](uint32_t n) { return LigneGrille(FicheListeClasses, n); }, DeuxiemeClasse, "ColClasseNiveau", 10,
                 [](uint32_t n) {
                   AllerAEnregistrement(TableClasses, n);
                   return TableClasses->Niveau;
                 }}));
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(m.Changes("classes").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableClasses, m.Cible);
         // The stored level is compared with the value the helper picked, not with a fixed one, so
         // the check does not depend on which levels the school offers.
         EXPECT_EQ(TableClasses->Niveau, m.Choisi);
       }},
      {"Classes › Professeur principal", {"classes"},
       [](Marche& m) {
         // Same path as the level, through another column. Only the column name and the field read
         // change, so a change to the helper affects both entries.
         ASSERT_NO_FATAL_FAILURE(DonnerParCellule(
             m, {[] { return FicheListeClasses->Liste->Liste(); },
                 [](uint32_t n) { return LigneGrille(FicheListeClasses, n); }, DeuxiemeClasse, "ColClasseProfPrincipal",
                 10,
                 [](uint32_t n) {
                   AllerAEnregistrement(TableClasses, n);
                   return TableClasses->ProfesseurPrincipal;
                 }}));
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(m.Changes("classes").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableClasses, m.Cible);
         EXPECT_EQ(TableClasses->ProfesseurPrincipal, m.Choisi);
       }},
      {"Classes › Supprimer la sélection, classe utilisée", {},
       [](Marche& m) {
         // This entry names no table, as nothing may be written. The class is the first one, which
         // is in use, and the answer is still set to yes: if the program did ask for confirmation,
         // the deletion would go ahead and be noticed.
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         // The full list is compared, so exactly one message must have been shown. Confirmation
         // questions are recorded in the same list, as the simulation deletions show, so this also
         // proves that the refusal comes without a question before it.
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("Cette classe étant utilisée, elle ne peut être supprimée !")});
         EXPECT_GT(LigneGrille(FicheListeClasses, PremiereClasse()), 0);
       }},
      {"Classes › élèves de la classe, Ajouter", {"élèves", "classes des élèves"},
       [E](Marche& m) {
         // Here m.Choisi is the class and m.Cible the student, because the class is known first.
         // The school data is captured by copy: the lambda runs after the function that received
         // the reference has returned.
         m.Choisi = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Choisi));
         ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
         ASSERT_NE(FicheAffichageEleve, nullptr);
         m.Cible = E.SansClasse;
         // The student of no class picked and validated; "Fermer" when the list comes back.
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           EXPECT_GT(ElementsOfferts(), 0) << "liste vide";
           // With true the search is for an element, here a student; with false it is for a
           // heading, as in the group command further down. The result is 0 when the row is
           // absent. Failures here are EXPECT and not ASSERT, so that the code still reaches the
           // button that closes the list.
           const int32_t r = LigneChoix(true, m.Cible);
           EXPECT_GT(r, 0) << "l'élève sans classe n'est pas offert";
           if (r == 0) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           CliquerChoix(r);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         // The creation row is the last of the fixed rows, just above the data: with two fixed
         // rows it is row 1.
         DoubleCliquerLigne(FicheAffichageEleve->ListeEleve->Liste(), FicheAffichageEleve->ListeEleve->Liste()->FixedRows() - 1);
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         // Read back through the student's class and not through the grid, so the check is on what
         // was stored and not on what is drawn.
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi) << Messages(m);
         EXPECT_EQ(m.Changes("élèves").Modifies, std::set<uint32_t>{m.Cible});
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Groupes › Nouveau", {"groupes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesGroupesListe"));
         m.Frappes = {QStringLiteral("Chorale")};
         CliquerCreation(FicheListeGroupes->ListeGroupes->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("groupes").Ajoutes.size(), 1u) << Messages(m);
         m.Cible = *m.Changes("groupes").Ajoutes.begin();
         AllerAEnregistrement(TableGroupes, m.Cible);
         EXPECT_EQ(TableGroupes->Nom.EnQString(), QStringLiteral("Chorale"));
         EXPECT_TRUE(m.Changes("groupes").Modifies.empty());
         TVekStringList* l = FicheListeGroupes->ListeGroupes->Liste();
         ASSERT_EQ(l->NombreLignesSelectionnees(), 1u);
         // The selection counts data rows from 1 while the grid counts its fixed rows too.
         // Converting adds the fixed rows and takes off one: with two fixed rows, selected entry 1
         // is grid row 2.
         EXPECT_EQ(static_cast<int32_t>(l->Selection()[1]) + l->FixedRows() - 1, LigneGroupe(m.Cible));
       }},
      {"Groupes › Supprimer la sélection", {"groupes"},
       [](Marche& m) {
         // The group is found again by its name, so this entry needs the previous one to have
         // succeeded but shares no variable with it. A result of 0 means no group has that name.
         m.Cible = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("Chorale"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Cible));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("groupes").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_TRUE(m.Changes("groupes").Modifies.empty());
         EXPECT_EQ(LigneGroupe(m.Cible), 0);
       }},
      {"Groupes › élèves du groupe, Ajouter", {"groupes des élèves", "groupes", "services"},
       [](Marche& m) {
         // The number is looked up by name here and again in the check, because m.Cible is needed
         // for the student that will be picked.
         const uint32_t groupe = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         ASSERT_NE(groupe, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(groupe));
         ASSERT_NE(FicheAffichageDonneeGroupe, nullptr);
         QTest::mouseClick(FicheAffichageDonneeGroupe->BtnAfficherListe, Qt::LeftButton);
         ASSERT_NE(FicheAffichageEleve, nullptr);
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           // A class heading opened by a click, its first student picked.
           for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r) {
             if (!FicheSelection->AllerALigne(r) || TableSelection->EstElement != 0) continue;
             const uint32_t classe = static_cast<uint32_t>(TableSelection->Numero);
             CliquerChoix(r);
             // The heading is searched again after the click, as opening it may have moved the
             // rows; its first student is expected just below, so a heading at row 4 gives row 5.
             // If that row is missing or is another heading, the class has no student and the walk
             // goes on to the next one.
             const int32_t e = LigneChoix(false, classe) + 1;
             if (!FicheSelection->AllerALigne(e) || TableSelection->EstElement == 0) continue;
             m.Cible = static_cast<uint32_t>(TableSelection->Numero);
             CliquerChoix(e);
             return QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
           }
           // Reached only when no heading led to a student, since a successful pick returns from
           // inside the loop. The list is then cancelled so that it does not stay open.
           ADD_FAILURE() << "aucun élève offert";
           QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
         };
         TVekStringList* l = FicheAffichageEleve->ListeEleve->Liste();
         DoubleCliquerLigne(l, l->FixedRows() - 1);
       },
       [](Marche& m) {
         // m.Cible is filled only by the pick list's callback, so 0 means that no student was
         // picked and the membership test below would be about nobody.
         ASSERT_NE(m.Cible, 0u) << "aucun élève choisi";
         const uint32_t groupe = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         EXPECT_TRUE(ElevesDuGroupe(groupe).contains(m.Cible));
         // Exactly one membership is added and none removed: joining this group must not take the
         // student out of another.
         EXPECT_EQ(m.Changes("groupes des élèves").Ajoutes.size(), 1u);
         EXPECT_TRUE(m.Changes("groupes des élèves").Supprimes.empty());
       }},
      {"Elèves › fiche, classe d'un élève noté", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesFiche"));
         ASSERT_NE(FicheAffichageInfosEleveIdent, nullptr);
         // A student who has grades.
         PremierEnregistrement(TableNotesDEleve, 0);
         // StatutTable reports on the last table operation. A value above 0 means a grade record
         // was found; without one, the student number read on the next line would mean nothing.
         ASSERT_GT(StatutTable, 0);
         m.Cible = TableNotesDEleve->Eleve;
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, m.Cible));
         QComboBox* b = FicheAffichageInfosEleveIdent->CBClasseAC;
         // One key to the next class: the box must come back to his own.
         b->setFocus(Qt::OtherFocusReason);
         // Down moves to the next class, except on the last entry, where Up is used: with five
         // entries and index 4, 4 + 1 < 5 is false. Either way the box really changes, which is
         // needed for the refusal to be triggered.
         QTest::keyClick(b, b->currentIndex() + 1 < b->count() ? Qt::Key_Down : Qt::Key_Up);
         Attendre(50);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("Cet élève ne peut changer de classe car il a déjà des notes.")});
         AllerAEnregistrement(TableEleves, m.Cible);
         // The text shown in the box is compared with the name of the class stored for the
         // student. The inner lambda moves the class table to that class before reading its name,
         // and it relies on the student table having been positioned on the line above.
         EXPECT_EQ(FicheAffichageInfosEleveIdent->CBClasseAC->currentText(),
                   [] {
                     AllerAEnregistrement(TableClasses, TableEleves->Annees[1].Classe);
                     return TableClasses->Nom.EnQString();
                   }());
       }},
      {"Services › Nouveau", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherServicesParClasses"));
         ASSERT_NE(FicheAffichageService, nullptr);
         // The class is kept in m.Cible because the scan below, which looks for the teachers
         // already in place, and the check both depend on it.
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         const uint32_t francais = EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8("Français"));
         ASSERT_NE(francais, 0u);
         // The teachers who already teach it there.
         std::set<uint32_t> deja;
         // Record numbers run from 1 to the highest one in the table, and a number may have no
         // stored record, so the pointer is tested before its fields are read. Only whole services
         // count: sub-services have EstService at 0 and store a sub-subject in Matiere, which
         // could be mistaken for the subject's number.
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
           if (const auto* r = static_cast<const TypeService*>(EnregistrementStocke(TableServices, n));
               r != nullptr && r->Classe == m.Cible && r->Matiere == francais && r->EstService == 1)
             deja.insert(r->Professeur);
         // The subject, then a teacher who does not teach it there.
         m.Choix = [&m, francais, deja](TFicheSelection* f, int Fois) {
           int32_t r = 0;
           if (Fois == 1) {
             for (int32_t i = 1; i <= FicheSelection->NombreLignesSelection() && r == 0; ++i)
               if (FicheSelection->AllerALigne(i) && static_cast<uint32_t>(TableSelection->Numero) == francais) r = i;
           } else if (Fois == 2) {
             // Looks for the first row that can be selected, has a number other than 0 and is not
             // a teacher already giving this subject in the class. Picking one of those would ask
             // for a service that already exists, not a new one. The loop stops as soon as r is
             // set.
             for (int32_t i = 1; i <= FicheSelection->NombreLignesSelection() && r == 0; ++i)
               if (FicheSelection->AllerALigne(i) && TableSelection->Selectionnable != 0 && TableSelection->Numero != 0 &&
                   !deja.contains(static_cast<uint32_t>(TableSelection->Numero)))
                 r = i;
             if (r > 0 && FicheSelection->AllerALigne(r)) m.Choisi = static_cast<uint32_t>(TableSelection->Numero);
           }
           EXPECT_TRUE(Fois > 2 || r > 0) << "pick list " << Fois << " sans la ligne attendue";
           // When r is still 0, either the expected row was missing or this is a third list.
           // Cancelling closes it in both cases, and the count of lists in the check reports the
           // extra one.
           if (r == 0) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           CliquerChoix(r);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         m.Interaction->ReponseParDefaut = mrYes;
         CliquerCreation(FicheAffichageService->ListeService->Liste());
       },
       [](Marche& m) {
         // Exactly two lists: the subject, then the teacher. A third would mean that the second
         // choice was not accepted.
         EXPECT_EQ(m.ChoixVus, 2);
         const Ecart& e = m.Changes("services");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty()) << Decrire(e);
         // The single added record is opened by its number, and its class, teacher and kind are
         // compared with what was highlighted and picked. EstService at 1 makes it a whole service
         // and not a sub-service.
         AllerAEnregistrement(TableServices, *e.Ajoutes.begin());
         EXPECT_EQ(TableServices->Classe, m.Cible);
         EXPECT_EQ(TableServices->Professeur, m.Choisi);
         EXPECT_EQ(TableServices->EstService, 1);
         m.Choisi = *e.Ajoutes.begin();
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Services › Supprimer les services sélectionnés", {"services"},
       [](Marche& m) {
         // The new service is the one selected.
         TypeTableauIndices choisis;
         // Fills a list that counts from 1. This entry relies on the new service still being the
         // only one selected, and the assertion stops it otherwise, as the command deletes every
         // selected service.
         ServicesSelectionnes(choisis);
         ASSERT_EQ(choisis.Nombre, 1u);
         m.Cible = choisis[1];
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelectionServices"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("services").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_TRUE(m.Changes("services").Modifies.empty());
       }},
      {"Notes › une note tapée", {"notes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirNotes());
         m.Frappes = {QStringLiteral("12,5")};
         // The cell may already hold a grade. With Remplacer set, the text typed takes the place
         // of the old one instead of being added to it.
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(OuvrirPremiereCellule());
       },
       [](Marche& m) {
         const CelluleNote c = PremiereCellule();
         // The grade's record number is found again from the cell, so the check follows the same
         // student and assignment as the entry. It is 0 when the cell has no grade.
         const uint32_t n = NoteDe(c);
         ASSERT_NE(n, 0u) << Messages(m);
         AllerAEnregistrement(TableNotesDEleve, n);
         // Grades are stored as whole part times 256 plus hundredths: 12,5 gives 12 * 256 + 50 =
         // 3122. The low part counts hundredths and not 256ths, so a half is 50 and not 128.
         EXPECT_EQ(TableNotesDEleve->Note, 12 * 256 + 50);
         const Ecart& e = m.Changes("notes");
         // The first cell may have been empty or not, depending on the school generated. One
         // record is therefore either added or modified, and the sum must be 1 in both cases.
         EXPECT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e);
         EXPECT_TRUE(e.Ajoutes.contains(n) || e.Modifies.contains(n)) << Decrire(e);
         EXPECT_TRUE(e.Supprimes.empty());
       }},
      {"Notes › cellule vidée", {"notes"},
       [](Marche& m) {
         // Read before the cell is emptied, since afterwards the cell no longer leads to any
         // record. It also needs the previous entry, which put a grade in this cell.
         m.Cible = NoteDe(PremiereCellule());
         ASSERT_NE(m.Cible, 0u);
         // Ctrl+A, Backspace and Entrée in the cell.
         m.Frappes = {QString()};
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(OuvrirPremiereCellule());
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("notes");
         // Emptying a cell must remove the grade's record. A record kept with an empty value would
         // show up as a modification and fail here.
         EXPECT_EQ(e.Supprimes, std::set<uint32_t>{m.Cible}) << Decrire(e);
         EXPECT_TRUE(e.Ajoutes.empty() && e.Modifies.empty()) << Decrire(e);
       }},
      {"Notes › Créer un devoir", {"devoirs", "notes"},
       [](Marche& m) {
         ASSERT_TRUE(FicheAffichageNote->BtnCreer->isEnabled());
         m.Cible = ServiceCourantSelection;
         // Installed before the click, because the dialog opens during it. A dialog of another
         // type is rejected at once so that it does not stay open, and the checks on what was
         // created then fail.
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheDevoir*>(d);
           if (f == nullptr) return d->reject();
           // Locking is for an assignment that exists: hidden while it is created.
           EXPECT_FALSE(f->CBDevoirVerrouille->isVisible());
           EXPECT_TRUE(f->CBDevoirFacultatif->isVisible());
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         };
         QTest::mouseClick(FicheAffichageNote->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Changes("devoirs").Ajoutes.size(), 1u) << Messages(m);
         EXPECT_TRUE(m.Changes("devoirs").Modifies.empty());
         // The command is allowed to write in the grades table, but creating an assignment with
         // the dialog's defaults must not write any grade.
         EXPECT_TRUE(m.Changes("notes").Vide());
       }},
      {"Résultats › Nouvelle simulation", {"simulations"},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         ASSERT_NE(FicheAffichageResultatSimulation, nullptr);
         QTest::mouseClick(FicheAffichageResultatSimulation->BtnAffResultatDefinition, Qt::LeftButton);
         // The definition sheet is tested only after the click on its button, and before its own
         // buttons are reached through the pointer.
         ASSERT_NE(FicheAffichageResultatSimulationDefinition, nullptr);
         QTest::mouseClick(FicheAffichageResultatSimulationDefinition->BtnNouvelleSimulation, Qt::LeftButton);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("simulations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty());
         AllerAEnregistrement(TableSimulations, *e.Ajoutes.begin());
         EXPECT_TRUE(TableSimulations->Nom.EnQString().startsWith(QStringLiteral("Simul "))) << TableSimulations->Nom.EnQString().toStdString();
         // The new simulation becomes the current one. The duplication below starts from
         // SimulationCourante and would have no source without this.
         EXPECT_EQ(SimulationCourante, *e.Ajoutes.begin());
       }},
      {"Résultats › Dupliquer la simulation", {"simulations"},
       [](Marche& m) {
         // The source is noted before the click because the copy becomes the current simulation,
         // as the check confirms; read afterwards, it would be the copy's own number.
         m.Cible = SimulationCourante;
         ASSERT_NE(m.Cible, 0u);
         QTest::mouseClick(FicheAffichageResultatSimulationDefinition->BtnDupliquerSimulation, Qt::LeftButton);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("simulations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty()) << Decrire(e);
         AllerAEnregistrement(TableSimulations, m.Cible);
         // The name is copied out before the table moves to the duplicate, since the next read
         // goes through the same table. The expected name is the source's followed by a space and
         // the letter a.
         const QString source = TableSimulations->Nom.EnQString();
         AllerAEnregistrement(TableSimulations, *e.Ajoutes.begin());
         EXPECT_EQ(TableSimulations->Nom.EnQString(), source + QStringLiteral(" a"));
         EXPECT_EQ(SimulationCourante, *e.Ajoutes.begin());
       }},
      {"Bulletins › appréciation de l'élève surligné", {"appréciations"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletins"));
         QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
         // Tab indexes start at 0, so tabRect(2) is the third tab. The click goes to the centre of
         // its rectangle, as a user's would.
         QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(2).center());
         ASSERT_TRUE(AffichageBulletinAffiche);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
         // The period selector is not shown in all cases. When it is there, a fixed period is
         // chosen so that the comment does not depend on the one displayed at opening.
         if (SelecteurPeriodeAffiche && FicheAffichagePeriode != nullptr) {
           ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 1")));
         }
         ASSERT_TRUE(ListeElevesSelectionAffichee);
         // The second student of the class.
         TVekStringList* eleves = FicheListeElevesSelection->ListeElevesSelection->Liste();
         // Two data rows are needed to click the second: with one fixed row, the grid must have at
         // least three rows and the click goes to row 2.
         ASSERT_GT(eleves->RowCount(), eleves->FixedRows() + 1);
         CliquerLigne(eleves, eleves->FixedRows() + 1);
         // This is the student's Identifiant and not his record number, which is why the check
         // accepts a match on either.
         m.Cible = EleveCourantSelection.Identifiant;
         TVekStringList* carte = FicheAffichageBulletin->BulletinEleve->Liste();
         // Gives the horizontal position of the named column, negative when the column is not
         // there. The double click then lands a few pixels inside it.
         const int x = carte->XColonneNommee(QStringLiteral("ColAffichageAppreciation1"));
         ASSERT_GE(x, 0);
         m.Frappes = {QStringLiteral("Bon travail")};
         // The comment assistant shows first (it is on by default): "Passer en saisie" opens the cell.
         int assistants = 0;
         // Watches the windows that open for as long as this object lives, that is until the end
         // of the lambda. It is declared after the counter it captures by reference, so it is
         // destroyed first and never writes to a dead variable.
         const AuxOuvertures assistant([&assistants](QWidget* Fenetre) {
           auto* a = dynamic_cast<TFicheAppreciation*>(Fenetre);
           if (a == nullptr) return;
           ++assistants;
           // The click waits for the next turn of the event loop, because the window is still
           // opening when the watcher is called. Passing the window as context cancels the timer
           // if the window is destroyed first.
           QTimer::singleShot(0, a, [a] {
             if (a->isVisible()) QTest::mouseClick(a->BtnAnnuler, Qt::LeftButton);
           });
         });
         DoubleCliquerLigne(carte, carte->FixedRows(), x + 5);
         EXPECT_EQ(assistants, 1);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("appréciations");
         ASSERT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e) << Messages(m);
         // The student may already have had a comment for this period, in which case the record is
         // modified instead of added. This takes the number from whichever set holds it; the
         // assertion above guarantees that there is exactly one.
         const uint32_t n = e.Ajoutes.empty() ? *e.Modifies.begin() : *e.Ajoutes.begin();
         AllerAEnregistrement(TableAppreciations, n);
         EXPECT_TRUE(TableAppreciations->Texte.EnQString().startsWith(QStringLiteral("Bon travail")))
             << TableAppreciations->Texte.EnQString().toStdString();
         const uint32_t eleve = TableAppreciations->Eleve;
         AllerAEnregistrement(TableEleves, eleve);
         EXPECT_TRUE(eleve == m.Cible || (StatutTable == StatutTrouve && TableEleves->Identifiant == m.Cible))
             << "appréciation de l'élève " << eleve;
       }},
      {"Bulletins › personnalisation, la classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletinsPersonnalisation"));
         ASSERT_NE(FichePersoBulletin, nullptr);
         // Three classes in turn: the title names the one just clicked.
         int vues = 0;
         // The three numbers are read before any click, and the order 3, 1, 2 is not that of the
         // list, so each class clicked differs from the one before and the title has to change
         // every time.
         const std::vector<uint32_t> classes = {FicheListeClasses->EnregistrementLigne(3),
                                                FicheListeClasses->EnregistrementLigne(1),
                                                FicheListeClasses->EnregistrementLigne(2)};
         for (uint32_t c : classes) {
           ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, c));
           AllerAEnregistrement(TableClasses, c);
           // The title is read after the highlight and must end with the class's name, so a title
           // left on the previous class fails.
           const QString titre = FichePersoBulletin->PanelTitrePerso->Caption();
           EXPECT_TRUE(titre.endsWith(QStringLiteral(" pour la classe ") + TableClasses->Nom.EnQString()))
               << titre.toStdString();
           ++vues;
         }
         // A failed assertion in the loop leaves before this line, so the check finds 3 only when
         // all three classes were gone through.
         m.Cible = static_cast<uint32_t>(vues);
       },
       [](Marche& m) { EXPECT_EQ(m.Cible, 3u); }},
  };
}

// The commands of the screens the first list leaves out, as the head gives them.
std::vector<Commande> AutresCommandesDuChef() {
  // These entries are run after the first list and need it: the simulation commands work on the
  // simulation created there and on its duplicate, so that one can be deleted with the key and the
  // other with the button. Within this list too, the services split or given a sub-service early
  // on serve a later entry.
  return {
      {"Services › Facultatif", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         // Returns the grid row together with a copy of the service line. The row is 0 when no
         // line fits, so it is tested before anything is double clicked.
         const LigneDeService s = ServiceSimpleDeClasse();
         ASSERT_GT(s.Grille, 0) << "aucun service simple de classe";
         m.Cible = s.Ligne.Service;
         AllerAEnregistrement(TableServices, m.Cible);
         // The value before the double click is kept because the cell toggles: the check expects 0
         // if it was set and 1 if it was not, whatever the school started with.
         m.Choisi = TableServices->Optionnel;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceFacultatif"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("services").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableServices, m.Cible);
         EXPECT_EQ(TableServices->Optionnel, m.Choisi != 0 ? 0 : 1);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Services › Coeff. général", {"coefficients généraux"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         // Takes a class service, not a group's, whose general coefficient applies. A coefficient
         // already equal to 3, stored as 3 * 256 = 768, is left out: typing 3 there would change
         // nothing and the check would find no record.
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) {
           return L.Service != 0 && L.Classe != 0 && L.Groupe == 0 && L.CoefficientGeneralApplicable != 0 &&
                  L.CoefficientGeneralDifferent == 0 && L.CoefficientGeneral != 3 * 256;
         });
         ASSERT_GT(s.Grille, 0) << "aucun coefficient général modifiable";
         m.Cible = s.Ligne.Service;
         m.Frappes = {QStringLiteral("3")};
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceCoefficientGeneral"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& e = m.Changes("coefficients généraux");
         ASSERT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty());
         // The first coefficient typed for a class and subject adds a record, a later one modifies
         // it; the conditional takes the number from the set that holds it.
         AllerAEnregistrement(TableCoefficientsGeneraux, e.Ajoutes.empty() ? *e.Modifies.begin() : *e.Ajoutes.begin());
         const uint32_t classe = TableCoefficientsGeneraux->Classe;
         EXPECT_EQ(TableCoefficientsGeneraux->Coefficient, 3 * 256);
         // Zero marks a real coefficient, used outside the simulations. Coefficients typed in a
         // simulation carry its number here and a class of 0, as the simulation entry further down
         // checks.
         EXPECT_EQ(TableCoefficientsGeneraux->Simulation, 0u);
         AllerAEnregistrement(TableServices, m.Cible);
         AllerAEnregistrement(TableClasses, TableServices->Classe);
         EXPECT_TRUE(classe == TableServices->Classe || classe == TableClasses->Identifiant) << classe;
       }},
      {"Services › Professeur d'un service noté", {"services", "sous-matières", "devoirs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const LigneDeService s = ServiceSimpleDeClasse(true);
         ASSERT_GT(s.Grille, 0) << "aucun service simple de classe";
         m.Cible = s.Ligne.Service;
         AllerAEnregistrement(TableServices, m.Cible);
         const uint32_t avant = TableServices->Professeur;
         // The former teacher is kept for the check, which has to tell his sub-service from the
         // new teacher's.
         m.Verifie = avant;
         m.Choix = [&m, avant](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           int32_t r = 1;
           // Advances to the first element, not a heading, whose number is above 1 and is not the
           // present teacher. If none fits, r ends one past the last row, for example 5 in a list
           // of 4, which the tests below recognise before cancelling.
           while (r <= FicheSelection->NombreLignesSelection() &&
                  !(FicheSelection->AllerALigne(r) && TableSelection->EstElement != 0 && TableSelection->Numero > 1 &&
                    static_cast<uint32_t>(TableSelection->Numero) != avant))
             ++r;
           EXPECT_LE(r, FicheSelection->NombreLignesSelection()) << "aucun autre professeur offert";
           if (r > FicheSelection->NombreLignesSelection() || !FicheSelection->AllerALigne(r))
             return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           m.Choisi = static_cast<uint32_t>(TableSelection->Numero);
           CliquerChoix(r);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceProfesseur"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         const Ecart& e = m.Changes("services");
         EXPECT_EQ(e.Modifies, std::set<uint32_t>{m.Cible}) << Decrire(e) << Messages(m);
         AllerAEnregistrement(TableServices, m.Cible);
         // The subject is copied now because the loop below moves the services table through the
         // new sub-services, whose own Matiere designates a sub-subject.
         const uint32_t matiere = TableServices->Matiere;
         EXPECT_EQ(TableServices->Professeur, m.Choisi);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         // A graded service is split: a sub-service for each teacher under a sub-subject named
         // like the subject, the assignments kept by the old teacher's.
         ASSERT_EQ(e.Ajoutes.size(), 2u) << Decrire(e);
         // Maps each teacher to his new sub-service. If both sub-services had the same teacher,
         // the second would overwrite the first and the assertion after the loop would find one of
         // the two missing.
         std::map<uint32_t, uint32_t> parProfesseur;
         for (uint32_t n : e.Ajoutes) {
           AllerAEnregistrement(TableServices, n);
           EXPECT_EQ(TableServices->EstService, 0);
           EXPECT_EQ(TableServices->Parent, m.Cible);
           parProfesseur[TableServices->Professeur] = n;
         }
         ASSERT_TRUE(parProfesseur.contains(m.Choisi) && parProfesseur.contains(m.Verifie)) << Decrire(e);
         AllerAEnregistrement(TableServices, parProfesseur[m.Choisi]);
         // For a sub-service, Matiere leads to the sub-subjects table and not to the subjects. The
         // label is copied and then compared with that of the original subject.
         AllerAEnregistrement(TableSousMatieres, TableServices->Matiere);
         const QString sousMatiere = TableSousMatieres->Libelle.EnQString();
         AllerAEnregistrement(TableMatieres, matiere);
         EXPECT_EQ(sousMatiere, TableMatieres->Libelle.EnQString());
         const std::set<uint32_t> devoirs = m.Changes("devoirs").Modifies;
         // The loop below would pass without testing anything on an empty set, so at least one
         // assignment must have been moved.
         ASSERT_FALSE(devoirs.empty());
         for (uint32_t d : devoirs) {
           AllerAEnregistrement(TableDevoirs, d);
           EXPECT_EQ(TableDevoirs->Service, parProfesseur[m.Verifie]) << "devoir " << d;
         }
       }},
      {"Services › Créer un sous-service de la sélection", {"services", "sous-matières", "devoirs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         // The argument asks for a service that has grades, because only then are there
         // assignments to hand over to the new sub-service, which the check requires.
         const LigneDeService s = ServiceSimpleDeClasse(true);
         ASSERT_GT(s.Grille, 0) << "aucun service noté de classe";
         m.Cible = s.Ligne.Service;
         CliquerLigne(FicheAffichageService->ListeService->Liste(), s.Grille);
         ASSERT_TRUE(FicheAffichageService->BtnCreer->isEnabled());
         // In the dialog: a new sub-subject typed in the creation row, it stays selected, the
         // creation asked, then "Fermer". The graded service's assignments go to it (Oui).
         m.Interaction->ReponseParDefaut = mrYes;
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheSousService*>(d);
           if (f == nullptr) return d->reject();
           // Queued inside the dialog, right before the creation row that opens the field is
           // clicked. The short wait then lets the new sub-subject be selected, which is what
           // enables the creation button.
           m.Frappes = {QStringLiteral("Oral")};
           CliquerCreation(f->ListeSousMatiere->Liste());
           Attendre(20);
           EXPECT_TRUE(f->BtnCreer->isEnabled());
           QTest::mouseClick(f->BtnCreer, Qt::LeftButton);
           EXPECT_GT(f->ListeSousService->Liste()->RowCount(), 0);
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         };
         QTest::mouseClick(FicheAffichageService->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& s = m.Changes("sous-matières");
         ASSERT_EQ(s.Ajoutes.size(), 1u) << Decrire(s) << Messages(m);
         const uint32_t sousMatiere = *s.Ajoutes.begin();
         AllerAEnregistrement(TableSousMatieres, sousMatiere);
         EXPECT_EQ(TableSousMatieres->Libelle.EnQString(), QStringLiteral("Oral"));
         const Ecart& e = m.Changes("services");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty());
         const uint32_t sous = *e.Ajoutes.begin();
         AllerAEnregistrement(TableServices, sous);
         EXPECT_EQ(TableServices->EstService, 0);
         EXPECT_EQ(TableServices->Parent, m.Cible);
         // The new sub-service starts with a coefficient of one, written with the same encoding as
         // the grades: 1 * 256 + 0 = 256.
         EXPECT_EQ(TableServices->Coefficient, 256);
         AllerAEnregistrement(TableSousMatieres, sousMatiere);
         EXPECT_TRUE(TableServices->Matiere == sousMatiere || TableServices->Matiere == TableSousMatieres->Identifiant);
         const std::set<uint32_t> devoirs = m.Changes("devoirs").Modifies;
         ASSERT_FALSE(devoirs.empty()) << "les devoirs du service restent où ils étaient";
         for (uint32_t d : devoirs) {
           AllerAEnregistrement(TableDevoirs, d);
           EXPECT_EQ(TableDevoirs->Service, sous) << "devoir " << d;
         }
         // The list must not be empty before front() is called. The message announces the fate of
         // the assignments, and the answer yes is what sent them to the sub-service in the loop
         // above.
         ASSERT_FALSE(m.Interaction->Messages.empty());
         EXPECT_TRUE(m.Interaction->Messages.front().startsWith(QStringLiteral("Attention : des devoirs"))) << Messages(m);
       }},
      {"Résultats › simulation, clic sur son nom", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         QTest::mouseClick(FicheAffichageResultatSimulation->BtnAffResultatDefinition, Qt::LeftButton);
         ASSERT_NE(FicheAffichageResultatSimulationDefinition, nullptr);
         TVekStringList* l = FicheAffichageResultatSimulationDefinition->ListeSimulations->Liste();
         // A grid with no more rows than its fixed ones is empty. This needs a simulation made by
         // the first list.
         ASSERT_GT(l->RowCount(), l->FixedRows()) << "aucune simulation";
         CliquerLigne(l, l->FixedRows());
       },
       [](Marche&) {
         ASSERT_NE(SimulationCourante, 0u);
         AllerAEnregistrement(TableSimulations, SimulationCourante);
         // The name is compared only if the current simulation was really found; otherwise the
         // table would still show another record's name. The caption is trimmed because it may be
         // padded for display.
         ASSERT_EQ(StatutTable, StatutTrouve);
         EXPECT_EQ(FicheAffichageResultatSimulationDefinition->PanelLibelleSimulation->Caption().trimmed(), TableSimulations->Nom.EnQString());
         EXPECT_TRUE(FicheAffichageResultatSimulationDefinition->BtnDupliquerSimulation->isEnabled());
       }},
      {"Résultats › simulation, classe cochée", {"classes des simulations"},
       [](Marche& m) {
         ASSERT_NE(SimulationCourante, 0u);
         m.Cible = SimulationCourante;
         TVekStringList* l = FicheAffichageResultatSimulationDefinition->ListeSimulations->Liste();
         const int x = l->XColonneNommee(QStringLiteral("2"));
         ASSERT_GE(x, 0);
         // The coefficient list must be empty, meaning that this simulation has no class yet. With
         // a class already ticked, the double click could remove it, and the check expects an
         // addition.
         ASSERT_EQ(FicheAffichageResultatSimulationDefinition->ListeCoefficients->Liste()->RowCount(),
                   FicheAffichageResultatSimulationDefinition->ListeCoefficients->Liste()->FixedRows())
             << "la simulation a déjà des classes";
         DoubleCliquerLigne(l, l->FixedRows(), x + 4);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("classes des simulations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty());
         AllerAEnregistrement(TableRelationsClasseSimulation, *e.Ajoutes.begin());
         EXPECT_TRUE(EstSimulationCourante(TableRelationsClasseSimulation->Simulation));
         // The double click is on a cell of the simulation's own row; ticking a class must not
         // change which simulation is current.
         EXPECT_EQ(SimulationCourante, m.Cible);
         // The subjects of the class now listed for their coefficients.
         TVekStringList* c = FicheAffichageResultatSimulationDefinition->ListeCoefficients->Liste();
         EXPECT_GT(c->RowCount(), c->FixedRows());
       }},
      {"Résultats › coefficient de simulation", {"coefficients généraux"},
       [](Marche& m) {
         // The rows used here are the subjects that appeared when the class was ticked in the
         // previous entry, so this one cannot run alone.
         TVekStringList* c = FicheAffichageResultatSimulationDefinition->ListeCoefficients->Liste();
         ASSERT_GT(c->RowCount(), c->FixedRows());
         const int x = c->XColonneNommee(QStringLiteral("3"));
         ASSERT_GE(x, 0);
         m.Frappes = {QStringLiteral("2,5")};
         m.Remplacer = true;
         DoubleCliquerLigne(c, c->FixedRows(), x + 4);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& e = m.Changes("coefficients généraux");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty());
         AllerAEnregistrement(TableCoefficientsGeneraux, *e.Ajoutes.begin());
         // Same encoding as the grades, with hundredths in the low part: 2,5 gives 2 * 256 + 50 =
         // 562.
         EXPECT_EQ(TableCoefficientsGeneraux->Coefficient, 2 * 256 + 50);
         // A simulation's coefficient is tied to the simulation and not to a class. The real
         // coefficients checked earlier are the reverse, with a class and a simulation of 0.
         EXPECT_EQ(TableCoefficientsGeneraux->Classe, 0u);
         EXPECT_TRUE(EstSimulationCourante(TableCoefficientsGeneraux->Simulation));
       }},
      {"Résultats › simulation renommée", {"simulations"},
       [](Marche& m) {
         m.Cible = SimulationCourante;
         ASSERT_NE(m.Cible, 0u);
         m.Frappes = {QStringLiteral("Essai")};
         m.Remplacer = true;
         // A click on the panel that shows the name opens a field over it; the field holds the
         // present name, hence the replacement asked for above.
         QTest::mouseClick(FicheAffichageResultatSimulationDefinition->PanelLibelleSimulation, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(m.Changes("simulations").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableSimulations, m.Cible);
         EXPECT_EQ(TableSimulations->Nom.EnQString(), QStringLiteral("Essai"));
         EXPECT_EQ(SimulationCourante, m.Cible);
         EXPECT_EQ(FicheAffichageResultatSimulationDefinition->PanelLibelleSimulation->Caption().trimmed(), QStringLiteral("Essai"));
       }},
      // The deletions last, once the simulations' other commands have run on them.
      {"Résultats › simulation, Suppr", {"simulations", "coefficients généraux", "classes des simulations"},
       [](Marche& m) {
         m.Cible = SimulationCourante;
         ASSERT_NE(m.Cible, 0u);
         m.Interaction->ReponseParDefaut = mrYes;
         TVekStringList* l = FicheAffichageResultatSimulationDefinition->ListeSimulations->Liste();
         // The key acts on the current simulation, and the grid is given the focus first, as the
         // panel clicked for the renaming may have taken it. The simulation's classes and
         // coefficients may change along with it, so those tables are named in the entry.
         l->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(l, Qt::Key_Delete);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral("Voulez-vous vraiment supprimer cette simulation ?")});
         EXPECT_EQ(m.Changes("simulations").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         // After a deletion no simulation is current, and the number goes back to 0. The next
         // entry needs one, which is why this check also clicks the remaining row.
         EXPECT_EQ(SimulationCourante, 0u);
         // The simulation left is highlighted again, by a click on its name, for the next command.
         TVekStringList* l = FicheAffichageResultatSimulationDefinition->ListeSimulations->Liste();
         ASSERT_GT(l->RowCount(), l->FixedRows());
         CliquerLigne(l, l->FixedRows());
         EXPECT_NE(SimulationCourante, 0u);
       }},
      {"Résultats › Supprimer la simulation sélectionnée", {"simulations", "coefficients généraux", "classes des simulations"},
       [](Marche& m) {
         // Uses the simulation highlighted at the end of the previous check. The number is kept
         // because the deletion resets SimulationCourante to 0.
         m.Cible = SimulationCourante;
         ASSERT_NE(m.Cible, 0u);
         m.Interaction->ReponseParDefaut = mrYes;
         QTest::mouseClick(FicheAffichageResultatSimulationDefinition->BtnSupprimerSimulation, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral("Voulez-vous vraiment supprimer cette simulation ?")});
         EXPECT_EQ(m.Changes("simulations").Supprimes, std::set<uint32_t>{m.Cible});
         EXPECT_EQ(SimulationCourante, 0u);
       }},
      {"Maquettes › Nouveau", {"maquettes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMaquettes());
         m.Frappes = {QStringLiteral("Essai")};
         CliquerCreation(FicheAffichageModelesBulletins->ListeModeles);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("maquettes");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty());
         const uint32_t n = *e.Ajoutes.begin();
         AllerAEnregistrement(TableBulletins, n);
         EXPECT_EQ(TableBulletins->Nom.EnQString(), QStringLiteral("Essai"));
         // A copy of the first template.
         EXPECT_EQ(CorpsMaquette(n), CorpsMaquette(1));
         EXPECT_GT(LigneMaquette(n), 0);
       }},
      {"Maquettes › Dupliquer une maquette", {"maquettes"},
       [](Marche& m) {
         // Found by the name typed in the previous entry, which therefore has to come first; 0
         // would mean that it was not created.
         m.Cible = EnregistrementNomme(TableBulletins, &TypeBulletin::Nom, QStringLiteral("Essai"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerMaquette(m.Cible));
         // The field opens on "Sans nom": replaced.
         m.Frappes = {QStringLiteral("Copie")};
         m.Remplacer = true;
         QTest::mouseClick(FicheAffichageModelesBulletins->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& e = m.Changes("maquettes");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty());
         const uint32_t n = *e.Ajoutes.begin();
         AllerAEnregistrement(TableBulletins, n);
         EXPECT_EQ(TableBulletins->Nom.EnQString(), QStringLiteral("Copie"));
         // Compared with the highlighted template and not with a fixed number, since a duplicate
         // must follow its source.
         EXPECT_EQ(CorpsMaquette(n), CorpsMaquette(m.Cible));
         EXPECT_TRUE(FicheAffichageModelesBulletins->BtnCreer->isEnabled());
       }},
      {"Maquettes › glissée hors de la liste", {"maquettes"},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableBulletins, &TypeBulletin::Nom, QStringLiteral("Copie"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerMaquette(m.Cible));
         m.Interaction->ReponseParDefaut = mrYes;
         // The template is dropped outside the list, which is the gesture for deleting it. The yes
         // set just above answers the confirmation that this brings up.
         ASSERT_NO_FATAL_FAILURE(GlisserMaquetteHorsDeLaListe(m.Cible));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral("Voulez-vous vraiment supprimer cette maquette ?")});
         EXPECT_EQ(m.Changes("maquettes").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_EQ(LigneMaquette(m.Cible), 0);
       }},
      {"Maquettes › glissée hors de la liste, maquette utilisée", {},
       [](Marche& m) {
         // Template 1 is in use and must survive. Yes is still the default answer, so that only
         // the program's own refusal can protect it.
         ASSERT_NO_FATAL_FAILURE(SurlignerMaquette(1));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserMaquetteHorsDeLaListe(1));
       },
       [](Marche& m) {
         ASSERT_EQ(m.Interaction->Messages.size(), 1u) << Messages(m);
         // Only the start and the end of the message are checked, so its middle may vary. The
         // count is asserted first, since front() on an empty list is undefined.
         EXPECT_TRUE(m.Interaction->Messages.front().startsWith(QStringLiteral("Suppression impossible : ")));
         EXPECT_TRUE(m.Interaction->Messages.front().endsWith(QString::fromUtf8("Cette maquette est utilisée."))) << Messages(m);
         EXPECT_GT(LigneMaquette(1), 0);
       }},
      {"Elèves › Nouveau", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
         // Name, first names, birth date, sex; the next new student's name left by Escape.
         m.Frappes = {QStringLiteral("Martin"), QStringLiteral("Paule"), QStringLiteral("03/04/2011"), QStringLiteral("F")};
         m.Remplacer = true;
         CliquerCreation(FicheListeEleves->Liste->Liste());
       },
       [](Marche& m) {
         // Four fields receive the four texts queued, and a fifth opens for the next student's
         // name and is given up, hence five fields for one student added.
         EXPECT_EQ(m.ChampsVus, 5);
         const Ecart& e = m.Changes("élèves");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty()) << Decrire(e);
         const uint32_t n = *e.Ajoutes.begin();
         AllerAEnregistrement(TableEleves, n);
         EXPECT_EQ(TableEleves->Nom.EnQString(), QStringLiteral("Martin"));
         EXPECT_EQ(TableEleves->Prenoms.EnQString(), QStringLiteral("Paule"));
         // The letter F typed in the last field is stored as 1. The birth date is only required to
         // be filled, and the class is 0 because none was given.
         EXPECT_EQ(TableEleves->Sexe, 1);
         EXPECT_NE(TableEleves->DateNaissance, 0.0);
         EXPECT_EQ(TableEleves->Annees[1].Classe, 0u);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         EXPECT_GT(LigneGrille(FicheListeEleves, n), 0);
       }},
      {"Appréciations › catégorie, Nouveau", {"catégories d'appréciations"},
       [](Marche& m) {
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheParamAppreciation*>(d);
           if (f == nullptr) return d->reject();
           // EXPECT followed by a test, and not ASSERT: leaving the callback here would skip the
           // click on the closing button and leave the dialog open.
           EXPECT_NE(FicheAppreciation, nullptr);
           if (FicheAppreciation != nullptr) {
             // The kind of comment in force is read while the dialog is open and kept for the
             // check, where the category must have been stored under that kind.
             m.Choisi = TypeAppreciationCourant;
             m.Frappes = {QStringLiteral("Travail")};
             CliquerCreation(FicheAppreciation->ListeFamille->Liste());
             Attendre(20);
           }
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         };
         // Given last, once the callback is in place, because the dialog opens and is closed again
         // during this call.
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAppreciations"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         const Ecart& e = m.Changes("catégories d'appréciations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty());
         AllerAEnregistrement(TableFamillesGeneriques, *e.Ajoutes.begin());
         EXPECT_EQ(TableFamillesGeneriques->Nom.EnQString(), QStringLiteral("Travail"));
         EXPECT_EQ(TableFamillesGeneriques->Type, m.Choisi);
         EXPECT_EQ(TableFamillesGeneriques->FamilleProfesseur, 0);
       }},
      {"Appréciations › appréciation, Nouveau", {"appréciations de la bibliothèque"},
       [](Marche& m) {
         // The category comes from the previous entry and is found by its name. Its number is used
         // twice: to locate the row in the dialog and to check which category the comment was
         // stored under.
         m.Cible = EnregistrementNomme(TableFamillesGeneriques, &TypeFamilleGenerique::Nom, QStringLiteral("Travail"));
         ASSERT_NE(m.Cible, 0u);
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheParamAppreciation*>(d);
           if (f == nullptr) return d->reject();
           EXPECT_NE(FicheAppreciation, nullptr);
           if (FicheAppreciation != nullptr) {
             // The family's row (families of the kind in name order), then the comment's
             // creation row.
             TVekStringList* familles = FicheAppreciation->ListeFamille->Liste();
             int32_t ligne = 0;
             // The families of the current kind are numbered from 1 in the order of the list. The
             // nth stands at the fixed rows plus n minus 1: with two fixed rows, the third is row
             // 4. The status is tested before the record number is read, and the loop stops once
             // the row is found.
             for (uint32_t n = 1; n <= NombreFamillesGeneriquesDuType(TypeAppreciationCourant) && ligne == 0; ++n) {
               AllerFamilleGenerique(n, TypeAppreciationCourant);
               if (StatutTable > 0 && NumeroEnregistrement(TableFamillesGeneriques) == m.Cible)
                 ligne = familles->FixedRows() + static_cast<int32_t>(n) - 1;
             }
             EXPECT_GT(ligne, 0) << "catégorie absente de la liste";
             // Without the category's row nothing is typed, as the comment would go to whichever
             // category was selected; the dialog is closed all the same.
             if (ligne > 0) {
               CliquerLigne(familles, ligne);
               m.Frappes = {QStringLiteral("Peut mieux faire")};
               CliquerCreation(FicheAppreciation->ListeAppreciation->Liste());
               Attendre(20);
             }
           }
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAppreciations"));
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("appréciations de la bibliothèque");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty());
         AllerAEnregistrement(TableAppreciationsGeneriques, *e.Ajoutes.begin());
         EXPECT_EQ(TableAppreciationsGeneriques->Texte.EnQString(), QStringLiteral("Peut mieux faire"));
         // Shows that the comment was filed under the category that was clicked, and not under
         // another one of the same kind.
         EXPECT_EQ(TableAppreciationsGeneriques->Famille, m.Cible);
         EXPECT_EQ(TableAppreciationsGeneriques->AppreciationProfesseur, 0);
       }},
      {"Classes › Fiche puis Liste", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         m.Cible = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherInfosEleves, Qt::LeftButton);
         Attendre(10);
         // The student sheet in place of the list, then the list back.
         EXPECT_TRUE(FicheAffichageDonneeClasse->BtnAfficherInfosEleves->Down());
         EXPECT_FALSE(FicheAffichageDonneeClasse->BtnAfficherListe->Down());
         // Two outcomes are accepted while the sheet is shown: the list's form no longer exists,
         // or it exists with its list hidden. The null test comes first so that the pointer is not
         // used in the first case.
         EXPECT_TRUE(FicheAffichageEleve == nullptr || !FicheAffichageEleve->ListeEleve->isVisible());
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
         Attendre(10);
       },
       [](Marche&) {
         EXPECT_TRUE(FicheAffichageDonneeClasse->BtnAfficherListe->Down());
         EXPECT_FALSE(FicheAffichageDonneeClasse->BtnAfficherInfosEleves->Down());
         // Once the list is back, the form has to exist again, so unlike above a null pointer is a
         // failure.
         ASSERT_NE(FicheAffichageEleve, nullptr);
         EXPECT_TRUE(FicheAffichageEleve->ListeEleve->isVisible());
       }},
      {"Services › Matière d'un service à sous-services", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         // Looks for the main line of a service that has sub-services. The entries on the teacher
         // and on the sub-service, earlier in this list, created some, so this one has to stay
         // after them.
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) {
           return L.LignePrincipale != 0 && L.Service != 0 && L.SousMatiere == 0 && L.Groupe == 0 && L.NombreSousServices > 0;
         });
         ASSERT_GT(s.Grille, 0) << "aucun service à sous-services";
         m.Cible = s.Ligne.Service;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceMatiere", 20));
       },
       [](Marche& m) {
         // No pick list may open: the refusal must come before any subject is offered, with this
         // one message and nothing written.
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8(
                       "Impossible de remplacer la matière d'un service contenant des sous-services !")});
       }},
  };
}

}  // namespace

// The head of establishment gives every command of the resource, grade and report-card
// screens once, on the record he highlighted.
void CommandesDesEcrans::ChaqueCommandeDuChefAgitSurLaLigneSurlignee() {
  // Started with the default options, as the head. If the launch fails there is no screen to
  // click, so the whole test stops here.
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  // The list copies Donnees at this call, so the school data has to be complete by now; a later
  // change to it would not reach the commands.
  std::vector<Commande> commandes = CommandesDuChef(Donnees);
  // The second list is added behind the first and both are run in a single walk, because the
  // second needs the records and the current simulation left by the first. Its entries are moved,
  // the list being a temporary that nothing else uses.
  for (Commande& c : AutresCommandesDuChef()) commandes.push_back(std::move(c));
  Parcourir(commandes, interaction);
}
// TEST_F builds a class with a longer name that derives from the fixture, so the call inside the
// braces reaches the inherited method and not the test itself. The same method is then run on the
// school of each fixture.
TEST_F(CommandesDesEcrans, ChaqueCommandeDuChefAgitSurLaLigneSurlignee) { ChaqueCommandeDuChefAgitSurLaLigneSurlignee(); }
TEST_F(CommandesDeLEcoleReelle, ChaqueCommandeDuChefAgitSurLaLigneSurlignee) { ChaqueCommandeDuChefAgitSurLaLigneSurlignee(); }

// A teacher opens the school base with his password: the class list and the grade screens
// offer his classes and his services, and the lists he may not edit have no creation row.
void CommandesDesEcrans::ChaqueCommandeDUnEnseignantAgitSurSesClasses() {
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  // Confirms that the login took effect under a teacher's number before anything else runs. The
  // same global is compared with the teacher of the service further down.
  ASSERT_GT(ProfesseurCourant, 1u);
  // Copied so that the lambdas below can capture the set by value.
  const std::set<uint32_t> siennes = Donnees.ClassesEnseignant;
  const std::vector<Commande> commandes = {
      {"Enseignant › Matières, sans ligne de création", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesMatieres")); },
       [](Marche&) {
         ASSERT_TRUE(FicheListeMatieres->Active());
         TVekStringList* l = FicheListeMatieres->Liste->Liste();
         // One fixed row is the heading alone. The head's lists have one more, the creation row,
         // and its absence is what this entry is about.
         EXPECT_EQ(l->FixedRows(), 1);
         const int32_t compte = l->RowCount();
         // The helper clicks where a creation row would be. For a teacher the click must open no
         // field and add no row, so the row count is taken beforehand and compared.
         CliquerCreation(l);
         EXPECT_EQ(ChampEnCours(), nullptr);
         EXPECT_EQ(l->RowCount(), compte);
       }},
      {"Enseignant › Notes, ses classes et ses services", {"notes"},
       [siennes](Marche& m) {
         ASSERT_FALSE(siennes.empty());
         // The set was tested on the line above because begin() is dereferenced here. The grades
         // are opened on one of his own classes, not on the first class of the school, which may
         // not be his.
         ASSERT_NO_FATAL_FAILURE(OuvrirNotes(*siennes.begin()));
         m.Frappes = {QStringLiteral("9")};
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(OuvrirPremiereCellule());
       },
       [siennes](Marche& m) {
         // His service's grade stored; every service offered is his.
         const CelluleNote c = PremiereCellule();
         const uint32_t n = NoteDe(c);
         ASSERT_NE(n, 0u) << Messages(m);
         AllerAEnregistrement(TableNotesDEleve, n);
         // A whole grade has no hundredths: 9 * 256 = 2304.
         EXPECT_EQ(TableNotesDEleve->Note, 9 * 256);
         EXPECT_EQ(m.Changes("notes").Ajoutes.size() + m.Changes("notes").Modifies.size(), 1u);
         AllerAEnregistrement(TableServices, ServiceCourantSelection);
         // The service displayed must belong to the teacher logged in. The loop after it requires
         // each of his classes to have a row in the class list, 0 meaning absent.
         EXPECT_EQ(TableServices->Professeur, ProfesseurCourant);
         for (uint32_t cl : siennes) EXPECT_GT(FicheListeClasses->LigneEnregistrement(cl), 0) << "classe " << cl;
       }},
  };
  // This list runs before the services one below, which dereferences the first of his classes
  // without testing the set again: the entry on grades has already required it not to be empty.
  Parcourir(commandes, interaction);
  // The services screen: no creation row, and the cells a teacher may not edit change nothing.
  const std::vector<Commande> services = {
      {"Enseignant › Services, Facultatif et Professeur refusés", {},
       [siennes](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherServicesParClasses"));
         ASSERT_NE(FicheAffichageService, nullptr);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, *siennes.begin()));
         EXPECT_EQ(FicheAffichageService->ListeService->Liste()->FixedRows(), 1);
         // Finds the main line of a class service, leaving out the groups' ones, so that the
         // refusal is tried on a line where the head's command would work.
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) {
           return L.LignePrincipale != 0 && L.Service != 0 && L.Classe != 0 && L.Groupe == 0;
         });
         ASSERT_GT(s.Grille, 0) << "aucun service de classe";
         m.Cible = s.Ligne.Service;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceFacultatif"));
         Attendre(20);
         // The teacher column may be absent from a teacher's view. Its number is above 0 only when
         // it is shown, and the second double click is tried only then.
         if (FicheAffichageService->ListeService->Liste()->NumeroColonne(QStringLiteral("ColServiceProfesseur")) > 0) {
           ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceProfesseur"));
         }
       },
       [](Marche& m) {
         // The refusal is silent: no pick list, no field and no change in the table. The two
         // counters matter because a field opened and then left would also change nothing.
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_TRUE(m.Changes("services").Vide());
       }},
  };
  Parcourir(services, interaction);
}
TEST_F(CommandesDesEcrans, ChaqueCommandeDUnEnseignantAgitSurSesClasses) { ChaqueCommandeDUnEnseignantAgitSurSesClasses(); }
TEST_F(CommandesDeLEcoleReelle, ChaqueCommandeDUnEnseignantAgitSurSesClasses) { ChaqueCommandeDUnEnseignantAgitSurSesClasses(); }

// The settings dialog, each of its tabs, and the search of the bases, opened by their commands
// at 1024 x 768 with the display's larger fonts: every caption, tab, group title, label and date
// shown whole in its control, none under a control beside it, and each dialog within the screen.
void CommandesDesEcrans::LesDialoguesAuxGrandesPolices() {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  // The window is set to the smallest screen considered before the fonts are enlarged, and the
  // wait lets the new layout settle.
  EcranPrincipal->resize(1024, 768);
  Attendre(20);
  // Has to exist before the dialogs are opened and stay alive while they are examined, so it is
  // declared ahead of the walk and lasts until the end of the method.
  GardeGrandesPolices polices;
  textes::TextesRognes rognes;
  QStringList vus, hors;
  // The walk opens the dialogs, adds the clipped texts it finds to rognes and calls the lambda
  // with each dialog and the place it was reached from. The lambda keeps the places seen and those
  // whose dialog is too large.
  textes::RegarderDialogues(rognes, QString(), [&](QDialog* D, const QString& Lieu) {
    vus << Lieu;
    // Exactly 1024 by 768 still fits; a width of 1025 is already recorded, with the place and both
    // sizes, so the failure tells which dialog to shrink.
    if (D->width() > 1024 || D->height() > 768) hors << QStringLiteral("%1 : %2 x %3").arg(Lieu).arg(D->width()).arg(D->height());
  });
  EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(hors.isEmpty()) << hors.join(QLatin1Char('\n')).toStdString();
  // The two checks above would also pass if the walk had opened nothing. Requiring these places by
  // name proves that the settings tabs and the search were really visited; a tab that is renamed
  // has to be renamed here too.
  for (const char* lieu : {"CmdGeneralites / Etablissement", "CmdGeneralites / Calendrier et jours feriés",
                           "CmdGeneralites / Périodes de notation", "CmdGeneralites / Clôturer une période",
                           "CmdGeneralites / Niveaux", "CmdGeneralites / Matières d'équivalence", "Rechercherunebase"})
    EXPECT_TRUE(vus.contains(QString::fromUtf8(lieu))) << lieu;
}
// Run on three schools, because the texts shown in the dialogs come partly from the data and may
// be longer in one than in another.
TEST_F(CommandesDesEcrans, LesDialoguesAuxGrandesPolices) { LesDialoguesAuxGrandesPolices(); }
TEST_F(CommandesDeLEcoleReelle, LesDialoguesAuxGrandesPolices) { LesDialoguesAuxGrandesPolices(); }
TEST_F(CommandesDeLEcoleHomonymes, LesDialoguesAuxGrandesPolices) { LesDialoguesAuxGrandesPolices(); }

// The clipping walk on the second school: its names at their fields' lengths, its classes and
// subjects with long names, every screen, dialog and first print page in three sizes.
TEST_F(CommandesDeLEcoleReelle, AucunTexteNEstRogneDansLesEcrans) {
  // As the head, who is given every screen; the walk made as a teacher is a separate test, since
  // his screens differ.
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  textes::TextesRognes rognes;
  // The namespace is written out because the file also uses, unqualified, another Parcourir that
  // runs lists of commands.
  textes::Parcourir(rognes);
  // The clipped texts are joined one to a line in the failure message, so a single run reports
  // them all instead of stopping at the first.
  EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(QLatin1Char('\n')).toStdString();
}

// The same walk on the third school: students of one name and first name, and names that
// differ in their middle only, never drawn as one student.
TEST_F(CommandesDeLEcoleHomonymes, AucunTexteNEstRogneDansLesEcrans) {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  textes::TextesRognes rognes;
  textes::Parcourir(rognes);
  // Passes only when the list is empty. In this school a shortened name is a real error and not
  // just a matter of looks, as two students could then no longer be told apart.
  EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(QLatin1Char('\n')).toStdString();
}

// The walk of a teacher logged in, whose comment entry lists his students, on the two schools
// whose names read alike or fill their fields.
TEST_F(CommandesDeLEcoleReelle, AucunTexteNEstRogneDansLesEcransDUnEnseignant) {
  // The three values are those of a login: the teacher's number from the generated school and his
  // password. If the login fails, the walk would cover other screens than his, so the test stops.
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  textes::TextesRognes rognes;
  textes::Parcourir(rognes);
  EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(QLatin1Char('\n')).toStdString();
}
TEST_F(CommandesDeLEcoleHomonymes, AucunTexteNEstRogneDansLesEcransDUnEnseignant) {
  // Same login as above on the school of similar names, where the list of students in the comment
  // entry is the most exposed to two rows reading alike.
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  textes::TextesRognes rognes;
  textes::Parcourir(rognes);
  EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(QLatin1Char('\n')).toStdString();
}
