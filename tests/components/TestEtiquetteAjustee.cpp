#include "EtiquetteAjustee.h"

#include "AjustementTexte.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A title naming a student in a label narrower than it: lowered, then cut in its middle so that
// the first names' end stays, the whole on hover; wide again, whole without a hint. A hint of
// the label's own is left alone.
TEST(EtiquetteAjustee, UnTitreTropLongGardeSesDeuxBoutsEtSeMontreEntierAuSurvol) {
  const QString titre = QString::fromUtf8("Identité et scolarité de Delacroix-Montmorenc Marie-Geneviève-Charlotte");
  QLabel l;
  QFont gras = l.font();
  gras.setPixelSize(13);
  gras.setBold(true);
  l.setFont(gras);
  l.resize(160, 20);
  l.show();
  SuivreEtiquette(&l, CoupeNom);
  l.setText(titre);
  AjusterEtiquette(&l);
  const qsizetype points = l.text().indexOf(QChar(0x2026));
  ASSERT_GT(points, 0) << l.text().toStdString();
  EXPECT_TRUE(titre.startsWith(l.text().left(points))) << l.text().toStdString();
  EXPECT_TRUE(titre.endsWith(l.text().mid(points + 1))) << l.text().toStdString();
  EXPECT_GT(l.text().size() - points - 1, 3) << l.text().toStdString();
  EXPECT_LE(QFontMetrics(l.font()).horizontalAdvance(l.text()), l.contentsRect().width());
  EXPECT_EQ(l.toolTip(), titre);
  l.resize(1000, 20);
  EXPECT_EQ(l.text(), titre);
  EXPECT_TRUE(l.toolTip().isEmpty());

  QLabel propre;
  propre.setToolTip(QStringLiteral("aide"));
  propre.resize(1000, 20);
  SuivreEtiquette(&propre);
  propre.setText(titre);
  AjusterEtiquette(&propre);
  EXPECT_EQ(propre.toolTip(), QStringLiteral("aide"));
}

}  // namespace
