// The school's header at its smallest size: what the box cannot hold is left out with "…",
// never drawn below the box.
#include "EnTeteEtablissement.h"
#include "VclCanva.h"

#include "KalFichier.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TSourceImprimantes SansImprimante() {
  return {[] { return QStringList(); }, [] { return QString(); }};
}

// The five lines at the longest the fields take, in the widest capital, beside a 3 by 2 logo and
// without one, at the sizes of a new base and at the largest: on the preview and on paper every
// piece stays inside the box, the pieces kept are the lines' beginning in order, and when some
// are left out the last one drawn ends with "…".
TEST(EnTeteEtablissement, LesLignesLesPlusLonguesRestentDansLeCadre) {
  InitialiserEnTeteDocuments();
  const QString w50(50, u'W');
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QImage logo(150, 100, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  struct Cas {
    bool Logo;
    int16_t Taille;  // 0: the new base's sizes
  };
  for (const Cas c : {Cas{true, 0}, Cas{false, 0}, Cas{true, 14}, Cas{false, 14}}) {
    SCOPED_TRACE(testing::Message() << "logo " << c.Logo << " taille " << c.Taille);
    TypeEnTeteDocuments e = LireEnTeteDocuments();
    e.AfficherLogo = c.Logo ? 1 : 0;
    e.AfficherTexte = 1;
    e.TexteADroite = 1;
    e.LargeurLogo = 126;
    e.HauteurLogo = 84;
    for (auto& l : e.Lignes) {
      l.Affecter(w50 + u'W');
      ASSERT_EQ(l.EnQString(), w50);  // 50 is the longest a line takes
    }
    if (c.Taille != 0)
      for (auto& t : e.Tailles) t = c.Taille;
    ModifierEnTeteDocuments(e);
    const QString tout = w50.repeated(5);

    auto verifier = [&](const QRect& Cadre, int Gauche) {
      const std::vector<MorceauEnTete> morceaux = MorceauxEnTeteDessines();
      ASSERT_FALSE(morceaux.empty());
      QString lu;
      for (const MorceauEnTete& m : morceaux) {
        EXPECT_GE(m.Rectangle.left(), Gauche) << m.Texte.toStdString();
        EXPECT_LE(m.Rectangle.right(), Cadre.right()) << m.Texte.toStdString();
        EXPECT_GE(m.Rectangle.top(), Cadre.top()) << m.Texte.toStdString();
        EXPECT_LE(m.Rectangle.bottom(), Cadre.bottom()) << m.Texte.toStdString();
        lu += m.Texte;
      }
      if (lu.endsWith(QChar(0x2026))) {
        lu.chop(1);
        EXPECT_LT(lu.size(), tout.size());
      } else {
        EXPECT_EQ(lu, tout);
      }
      EXPECT_TRUE(tout.startsWith(lu)) << lu.toStdString();
      EXPECT_EQ(lu.count(QChar(0x2026)), 0);
    };

    // The preview of the settings tab.
    {
      TVekPrinter imprimante{SansImprimante()};
      TVekCanvasDestination destination{imprimante};
      TPageApercu page;
      page.Image = QImage(252, 84, QImage::Format_RGB32);
      destination.SetSurImprimante(false);
      destination.FixerImage(&page);
      DessinerEnTeteEtablissement(destination, QRect(0, 0, 252, 84), false, &logo);
      verifier(QRect(0, 0, 252, 84), c.Logo ? 126 : 0);
    }
    // Paper, in a box of the preview's shape as the report card draws it.
    {
      TVekPrinter imprimante{SansImprimante()};
      imprimante.FichierPdf = dossier.filePath(u"entete.pdf"_s);
      TVekCanvasDestination destination{imprimante};
      destination.SetSurImprimante(true);
      imprimante.BeginDoc();
      const QRect cadre(150, 150, 1800, 600);
      DessinerEnTeteEtablissement(destination, cadre, true);
      imprimante.EndDoc();
      verifier(cadre, c.Logo ? 150 + 900 : 150);
    }
  }
  InitialiserEnTeteDocuments();
}

}  // namespace
