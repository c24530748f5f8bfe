#include "Demarrage.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "EcnVide.h"
#include "FicheSaisies.h"
#include "Interaction.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "ParamRegistre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void Attendre(int Millisecondes) {
  QEventLoop boucle;
  QTimer::singleShot(Millisecondes, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// One start of the program, in scratch folders, with a base named on the command line.
TEST(Demarrage, LeProgrammeDemarreEtOuvreLaBaseDeLaLigneDeCommande) {
  QTemporaryDir execution, donnees;
  ASSERT_TRUE(execution.isValid() && donnees.isValid());
  execution.setAutoRemove(false);  // the instance lock is held until the process ends
  qputenv("XDG_RUNTIME_DIR", execution.path().toUtf8());
  FixerRepertoireProgramme(donnees.path());

  const QString chemin = donnees.filePath("Lycée.kal");
  NouvelleBase();
  ASSERT_TRUE(EcrireBase(chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);

  ASSERT_TRUE(Demarrer({"-x", chemin, donnees.filePath("autre.kal")}));
  InteractionScriptee interaction;
  FixerInteraction(&interaction);

  ASSERT_NE(EcranPrincipal, nullptr);
  EXPECT_TRUE(EcranPrincipal->isVisible());
  for (QWidget* f : std::initializer_list<QWidget*>{FicheSaisies, FicheMenus, FicheVide, FicheListeEleves})
    EXPECT_NE(f, nullptr);
  EXPECT_EQ(FicheMenus->SpeedPanel->parentWidget(), EcranPrincipal->ZoneClient);
  EXPECT_EQ(FicheVide->PanelVide->parentWidget(), EcranPrincipal->ZoneClient);
  EXPECT_TRUE(PetitesPolices);  // 96 pixels per inch offscreen

  // The base of the command line is open, on area 1, under the full menu.
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(OngletCourant, 1);
  EXPECT_EQ(EcranPrincipal->windowTitle(), QString::fromUtf8("Eskolan - Version 1.1.1.3 - (Lycée.kal)"));
  EXPECT_FALSE(EntreeEnseignant);

  MarquerBaseModifiee();
  EXPECT_EQ(EcranPrincipal->windowTitle(), QString::fromUtf8("Eskolan - Version 1.1.1.3 - (Lycée.kal modifié)"));

  // Closing a modified base asks; "Annuler" keeps the program and the base.
  interaction.ReponseParDefaut = mrCancel;
  EXPECT_FALSE(EcranPrincipal->close());
  EXPECT_EQ(interaction.Messages.size(), 1u);
  EXPECT_TRUE(EcranPrincipal->isVisible());
  EXPECT_TRUE(FichierKAL.Charge());

  // Closing while a grade is edited is refused without a question.
  EditionEnCours = [] { return true; };
  EXPECT_FALSE(EcranPrincipal->close());
  EXPECT_EQ(interaction.Messages.size(), 1u);
  EditionEnCours = [] { return false; };

  // The idle pass stores the window's geometry and frees released forms.
  QWidget* fiche = new QWidget;
  LibererFicheDifferee(fiche, &fiche);
  Attendre(100);
  EXPECT_EQ(fiche, nullptr);
  EXPECT_TRUE(EcranPrincipal->isMaximized());  // no stored placement: maximised
  QString plein;
  Registre->LireChaine(RacineRegistre + QStringLiteral("Main Window"), QStringLiteral("FullSize"), plein);
  EXPECT_EQ(plein, "1");

  // A deferred action runs at the next pass, and not while an edit runs.
  int actions = 0;
  EditionEnCours = [] { return true; };
  FixerActionDifferee([&](QObject*) { ++actions; });
  FicheMenus->GererInactivite();
  EXPECT_EQ(actions, 0);
  EditionEnCours = [] { return false; };
  FicheMenus->GererInactivite();
  FicheMenus->GererInactivite();
  EXPECT_EQ(actions, 2);  // an action that does not clear itself runs again
  EffacerActionDifferee();

  // "Non": the program closes and the base is unloaded.
  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_EQ(OngletCourant, 0);

  FixerInteraction(nullptr);
  DetruireFiches();
  LibererRegistre();
}

}  // namespace
