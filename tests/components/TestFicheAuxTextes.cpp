#include "FicheAuxTextes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QLabel* Etiquette(const char* Texte, QWidget* Parent, const QRect& R) {
  auto* l = new QLabel(QString::fromUtf8(Texte), Parent);
  l->setGeometry(R);
  return l;
}

QLineEdit* Champ(QWidget* Parent, const QRect& R) {
  auto* c = new QLineEdit(Parent);
  c->setGeometry(R);
  return c;
}

// Two labels of one column before their fields, the second too narrow: both as wide as it needs,
// each field after its label with a small gap, the fields still one column, the window wider by
// as much with its margin kept; a second pass changes nothing.
TEST(FicheAuxTextes, UneColonneDEtiquettesSElargitEtPousseSesChamps) {
  QWidget fiche;
  fiche.resize(270, 80);
  QLabel* nom = Etiquette("Nom :", &fiche, QRect(10, 10, 40, 20));
  QLabel* dans = Etiquette("Rechercher dans :", &fiche, QRect(10, 40, 40, 20));
  QLineEdit* champNom = Champ(&fiche, QRect(50, 10, 200, 22));
  QLineEdit* champDans = Champ(&fiche, QRect(50, 40, 200, 22));
  ElargirAuxTextes(&fiche);
  const int besoin = dans->fontMetrics().horizontalAdvance(dans->text());
  EXPECT_GE(dans->width(), besoin);
  EXPECT_EQ(nom->width(), dans->width());
  EXPECT_EQ(champNom->x(), 10 + dans->width() + 4);
  EXPECT_EQ(champDans->x(), champNom->x());
  EXPECT_EQ(fiche.width(), champDans->x() + 200 + 20);
  EXPECT_EQ(fiche.height(), 80);
  const QRect avant = champDans->geometry();
  const QSize taille = fiche.size();
  ElargirAuxTextes(&fiche);
  EXPECT_EQ(champDans->geometry(), avant);
  EXPECT_EQ(fiche.size(), taille);
}

// A wrapped text taller than its label: the label as tall as its lines, the field under it moved
// down below them, the field beside it left where it was, the window taller.
TEST(FicheAuxTextes, UnTexteRetourneSAllongeEtDescendCeQuiEstDessous) {
  QWidget fiche;
  fiche.resize(260, 70);
  QLabel* aide = Etiquette("Saisir les dates définissant la fin d'un trimestre et le début du suivant :", &fiche,
                           QRect(10, 10, 120, 20));
  aide->setWordWrap(true);
  QLineEdit* dessous = Champ(&fiche, QRect(10, 34, 120, 22));
  QLineEdit* aCote = Champ(&fiche, QRect(140, 10, 100, 22));
  ElargirAuxTextes(&fiche);
  const QFontMetrics fm = aide->fontMetrics();
  const int lignes = fm.boundingRect(QRect(0, 0, 120, 1 << 20), Qt::TextWordWrap, aide->text()).height() - fm.leading();
  EXPECT_GE(aide->height(), lignes);
  EXPECT_EQ(aide->width(), 120);
  EXPECT_EQ(dessous->y(), aide->y() + aide->height() + 4);
  EXPECT_EQ(aCote->geometry(), QRect(140, 10, 100, 22));
  EXPECT_EQ(fiche.height(), dessous->y() + 22 + 14);
}

// A check box whose caption runs past it takes the free room before its neighbour, which stays.
TEST(FicheAuxTextes, LaPlaceLibreEstPriseSansRienPousser) {
  QWidget fiche;
  fiche.resize(400, 40);
  auto* texte = new QCheckBox(QStringLiteral("AFFICHER LE TEXTE"), &fiche);
  texte->setGeometry(10, 10, 60, 20);
  QLineEdit* voisin = Champ(&fiche, QRect(300, 10, 90, 22));
  ElargirAuxTextes(&fiche);
  EXPECT_GE(texte->width(), texte->sizeHint().width());
  EXPECT_EQ(voisin->geometry(), QRect(300, 10, 90, 22));
  EXPECT_EQ(fiche.size(), QSize(400, 40));
}

}  // namespace
