#include "KalPrLst.h"

#include "DemandeDirecte.h"

#include "EcoleListes.h"
#include "PatienterImp.h"

#include "KalAffEleve.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The lines of a page's text that hold every one of the words, in that order.
bool LigneDansLOrdre(const QString& Page, const QStringList& Mots) {
  for (const QString& ligne : Page.split(u'\n')) {
    qsizetype p = 0;
    bool toutes = true;
    for (const QString& m : Mots) {
      p = ligne.indexOf(m, p);
      if (p < 0) {
        toutes = false;
        break;
      }
      p += m.size();
    }
    if (toutes) return true;
  }
  return false;
}

TEST_F(ListesImprimees, ElevesColonnesChoisiesDansLOrdreChoisi) {
  EleveNomme(104, "Abgrall", "Erwan", ClasseB);
  VarianteListes = 4;
  Imprimees(GenreElevesImpression, {u"ColEleveClasse"_s, u"ColEleveNom"_s, u"ColElevePrenom"_s, u"ColEleveTransport"_s});
  MoteurListeEleves(DemandeDe(OngletRessources, 5, {}, ChoixTout));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  EXPECT_EQ(InfoPdf(Fichier, u"Title"_s), u"Impression de liste des élèves"_s);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  const QString& p = pages[0];
  EXPECT_TRUE(LigneDansLOrdre(p, {u"Lycée de l'Essai"_s, u"Page 1"_s})) << p.toStdString();
  EXPECT_TRUE(p.contains(u"Liste des élèves"_s));
  EXPECT_TRUE(LigneDansLOrdre(p, {u"Classe"_s, u"Nom"_s, u"Prénom"_s, u"Statut"_s})) << p.toStdString();
  EXPECT_FALSE(p.contains(u"Né(e) le"_s));
  // Rows in name order (no list on screen): Abgrall first, then the Le Gall in first-name order.
  const qsizetype erwan = p.indexOf(u"Erwan"_s), anna = p.indexOf(u"Anna"_s), loic = p.indexOf(u"Loïc"_s),
                  maiwenn = p.indexOf(u"Maïwenn"_s), yann = p.indexOf(u"Yann"_s);
  ASSERT_GT(erwan, 0);
  EXPECT_LT(erwan, anna);
  EXPECT_LT(anna, loic);
  EXPECT_LT(loic, maiwenn);
  EXPECT_LT(maiwenn, yann);
  EXPECT_TRUE(LigneDansLOrdre(p, {u"2nde A"_s, u"Le Gall"_s, u"Anna"_s})) << p.toStdString();

  // The selection alone prints the selected rows.
  EXPECT_EQ(ElevesAImprimer(DemandeDe(OngletRessources, 5, {Yann})), std::vector<uint32_t>{Yann});
}

// Word boxes of pdftotext -bbox: word, xMin and yMin in points.
struct MotPdf {
  QString Mot;
  double X, Y;
};
std::vector<MotPdf> MotsPdf(const QString& Fichier) {
  const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, Fichier, u"-"_s});
  const QRegularExpression re(uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"_s);
  std::vector<MotPdf> mots;
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    mots.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return mots;
}

TEST_F(ListesImprimees, LaDeuxiemeColonneCommenceAuPixelPres) {
  VarianteListes = 4;
  // Two titles of the same first letter: the glyphs' bearings cancel out.
  Imprimees(GenreElevesImpression, {u"ColEleveNom"_s, u"ColEleveNaissance"_s, u"ColEleveClasse"_s});
  FixerLargeurImpressionColonne(GenreElevesImpression, u"ColEleveNom"_s, 97);
  MoteurListeEleves(DemandeDe(OngletRessources, 5, {}, ChoixTout));
  const double pixel = 72.0 / Imprimante.ResolutionX();
  const auto attendu = static_cast<int32_t>(std::lround(98.0 * LargeurUtile / 461));
  const std::vector<MotPdf> mots = MotsPdf(Fichier);
  const MotPdf* nom = nullptr;
  const MotPdf* ne = nullptr;
  for (const MotPdf& m : mots) {
    if (m.Mot == u"Nom" && nom == nullptr) nom = &m;
    if (m.Mot == u"Né(e)" && ne == nullptr) ne = &m;
  }
  ASSERT_TRUE(nom && ne);
  EXPECT_NEAR(nom->Y, ne->Y, 0.5);
  EXPECT_NEAR(ne->X - nom->X, attendu * pixel, pixel + 0.01) << "W " << LargeurUtile;
  EXPECT_EQ(LargeurImprimee(97, LargeurUtile), attendu);
  EXPECT_EQ(LargeurImprimee(60, 461 * 7), 61 * 7);
}

// Every chosen column prints: at its dialog width or what its texts need whole when there is
// room; else the room beyond the whole needs goes first, then names go down to the floor, then
// the other columns, then names are cut; what still does not fit goes on a further band opened
// by the repeated columns (names whole when the bands are as many so).
TEST(BandesColonnesListe, ChaqueColonneImprimeeLesNomsRetrecisLesPremiers) {
  using C = BesoinColonneListe;
  struct Cas {
    const char* Quoi;
    int32_t W;
    std::vector<C> Colonnes;
    std::vector<std::vector<std::size_t>> Rangs;
    std::vector<std::vector<int32_t>> Largeurs;
  };
  // Largeur, Entier, Plancher, Minimum, Nomme, Repete.
  const Cas cas[] = {
      {"tout tient", 6000, {{1000, 800, 700, 700}, {1000, 1500, 1000, 1000}}, {{0, 1}}, {{1000, 1500}}},
      {"la place au-delà du besoin d'abord", 3000, {{2000, 1000, 700, 700}, {1000, 1500, 1000, 1000}}, {{0, 1}}, {{1500, 1500}}},
      {"les noms au plancher avant les autres", 3000,
       {{500, 1600, 1100, 800, true}, {500, 1500, 900, 900}}, {{0, 1}}, {{1500, 1500}}},
      {"puis les autres en proportion", 3000,
       {{500, 1600, 1200, 800, true}, {500, 1500, 1000, 1000}, {500, 1000, 500, 500}}, {{0, 1, 2}}, {{1200, 1150, 650}}},
      {"puis les noms coupés", 2500,
       {{500, 1600, 1200, 800, true}, {500, 1500, 1000, 1000}, {500, 1000, 500, 500}}, {{0, 1, 2}}, {{1000, 1000, 500}}},
      {"une seconde bande ouverte par le nom", 2500,
       {{500, 1600, 1200, 800, true, true}, {500, 1500, 1000, 1000}, {500, 1000, 800, 800}, {500, 900, 900, 900}},
       {{0, 1}, {0, 2, 3}},
       {{1200, 1300}, {800, 800, 900}}},
      {"les noms entiers quand une seconde bande s'imprime de toute façon", 2500,
       {{500, 1600, 1200, 800, true, true}, {500, 1500, 1000, 1000}, {500, 1800, 1200, 1200}},
       {{0, 1}, {0, 2}},
       {{1200, 1300}, {1200, 1300}}},
      {"une colonne plus large que la page", 1000, {{500, 3000, 2000, 2000}}, {{0}}, {{1000}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    const std::vector<BandeListe> bandes = BandesColonnesListe(c.Colonnes, c.W);
    ASSERT_EQ(bandes.size(), c.Rangs.size());
    for (std::size_t b = 0; b < bandes.size(); ++b) {
      EXPECT_EQ(bandes[b].Colonnes, c.Rangs[b]) << b;
      EXPECT_EQ(bandes[b].Largeurs, c.Largeurs[b]) << b;
    }
  }
}

TEST_F(ListesImprimees, ClassesAvecLeursElevesUnePageParClasse) {
  VarianteListes = 6;
  MoteurListeElevesParClasseOuGroupe(DemandeDe(OngletRessources, 3, {}, ChoixTout));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"3"_s);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 3);
  const QString titres[3] = {u"Liste des élèves de la classe 1ere C"_s, u"Liste des élèves de la classe 2nde A"_s,
                             u"Liste des élèves de la classe 2nde B"_s};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(pages[i].contains(titres[i])) << pages[i].toStdString();
    EXPECT_TRUE(pages[i].contains(u"Page %1"_s.arg(i + 1)));
    EXPECT_TRUE(LigneDansLOrdre(pages[i], {u"Nom"_s, u"Prénom"_s, u"Né(e) le"_s, u"Options"_s}));
  }
  EXPECT_FALSE(pages[0].contains(u"Le Gall"_s));  // 1ere C has nobody today
  EXPECT_TRUE(pages[1].indexOf(u"Anna"_s) < pages[1].indexOf(u"Yann"_s));
  EXPECT_TRUE(pages[2].contains(u"Maïwenn"_s));
  // The screen's display is the screen's again.
  EXPECT_EQ(AffichageElevesCourant, nullptr);
}

TEST_F(ListesImprimees, LOrdreDeLAffichageEcranEtSonRetourMemeApresUneErreur) {
  VarianteListes = 6;
  AffichageElevesCourant = &AffichageEleves;
  Renommer(Anna, u"Zoé"_s);
  // The students list sorted by first name, as the print command takes it into the request.
  TDemandeImpression demande = DemandeDe(OngletRessources, 3, {ClasseA});
  demande.ColonneTriEleves.Affecter(QString(u"ColPrenomEleve"_s));
  MoteurListeElevesParClasseOuGroupe(demande);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_LT(pages[0].indexOf(u"Yann"_s), pages[0].indexOf(u"Zoé"_s));
  EXPECT_EQ(AffichageElevesCourant, &AffichageEleves);

  // The job lost in the middle of the class: the display pointer comes back all the same.
  QTimer minuterie;
  bool perdu = false;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    if (!perdu && Imprimante.ImpressionEnCours && NumeroEnregistrement(TableClasses) == ClasseA) {
      perdu = true;
      Imprimante.TerminerDocument();
    }
  });
  minuterie.start(0);
  EXPECT_THROW(MoteurListeElevesParClasseOuGroupe(demande), EVekPrinter);
  minuterie.stop();
  EXPECT_TRUE(perdu);
  EXPECT_EQ(AffichageElevesCourant, &AffichageEleves);
  AffichageElevesCourant = nullptr;
}

TEST_F(ListesImprimees, UneDerniereLigneALaLimiteNAjouteAucunePage) {
  VarianteListes = 4;
  MoteurListeEleves(DemandeDe(OngletRessources, 5, {}, ChoixSelection));  // nothing selected: geometry only
  const int32_t h = TaillePolice, pas = 6 * TaillePolice / 5, limite = HauteurUtile - h;
  // Rows that exactly reach the limit.
  int32_t n = 1;
  while (7 * h + n * pas < limite) ++n;
  const int32_t deja = static_cast<int32_t>(NombreEnregistrements(TableEleves));
  for (int32_t i = deja; i < n; ++i) EleveNomme(200 + i, "Kerouac", QString(u"Jean%1"_s).arg(i).toLatin1().constData(), ClasseB);
  ASSERT_EQ(static_cast<int32_t>(NombreEnregistrements(TableEleves)), n);
  MoteurListeEleves(DemandeDe(OngletRessources, 5, {}, ChoixTout));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s) << n << " lignes";
  EleveNomme(500, "Kerouac", "Jeanne", ClasseB);
  MoteurListeEleves(DemandeDe(OngletRessources, 5, {}, ChoixTout));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"2"_s);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[1].contains(u"Page 2"_s));
  EXPECT_TRUE(LigneDansLOrdre(pages[1], {u"Nom"_s, u"Prénom"_s}));  // titles again on the new page
}

TEST_F(ListesImprimees, UneInterruptionDansLaDeuxiemeClasse) {
  VarianteListes = 6;
  Interaction.Reponses = {mrYes};
  EXPECT_TRUE(
      InterrompreQuand([&] { return Imprimante.ImpressionEnCours && NumeroEnregistrement(TableClasses) == ClasseA; },
                       [] { ImprimerListeRessources(DemandeDe(OngletRessources, 3, {}, ChoixTout)); }));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"2"_s);
  const QString texte = TextePdf(Fichier);
  EXPECT_TRUE(texte.contains(u"classe 2nde A"_s));
  EXPECT_FALSE(texte.contains(u"classe 2nde B"_s));
  EXPECT_FALSE(texte.contains(u"Maïwenn"_s));
}

TEST_F(ListesImprimees, SeptParagraphesDePiedCinqLignes) {
  VarianteListes = 1;
  ParametresImpressionListes.PiedDePage[1].Affecter(QString(u"Pied1\r\nPied2\r\nPied3\r\nPied4\r\nPied5\r\nPied6\r\nPied7"_s));
  MoteurListeProfesseurs(DemandeDe(OngletRessources, 2, {}, ChoixTout));
  const QString texte = TextePdf(Fichier);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(texte.contains(u"Pied%1"_s.arg(i))) << i;
  EXPECT_FALSE(texte.contains(u"Pied6"_s));
  EXPECT_FALSE(texte.contains(u"Pied7"_s));
  // Teachers in name order, the reserved record left out; the current teacher kept.
  EXPECT_LT(texte.indexOf(u"Durand"_s), texte.indexOf(u"Martin"_s));
  EXPECT_EQ(ProfesseursAImprimer(DemandeDe(OngletRessources, 2, {}, ChoixTout)), (std::vector<uint32_t>{Durand, Martin}));
}

TEST_F(ListesImprimees, SansMatiereAucuneDonneeEtAucunFichier) {
  AllerAEnregistrement(TableMatieres, Anglais);
  SupprimerEnregistrement(TableMatieres);
  ImprimerListeMatieres(DemandeDe(OngletRessources, 1, {}, ChoixTout));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Aucune donnée!"_s);
  EXPECT_FALSE(QFile::exists(Fichier));
}

TEST_F(ListesImprimees, MatieresGroupesEtClassesAvecLeursTextes) {
  struct Cas {
    uint8_t Liste, Variante;
    QStringList Attendus;
  };
  const Cas cas[] = {
      {1, 0, {u"ANG"_s, u"Anglais"_s, u"Langues"_s}},
      {4, 2, {u"Latin"_s, u"0"_s}},
      {3, 3, {u"2nde A"_s, u"2"_s, u"2nde"_s, u"Trimestrielle"_s}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Liste);
    VarianteListes = c.Variante;
    QFile::remove(Fichier);
    if (c.Liste == 1)
      ImprimerListeMatieres(DemandeDe(OngletRessources, c.Liste, {}, ChoixTout));
    else
      ImprimerListeRessources(DemandeDe(OngletRessources, c.Liste, {}, ChoixTout));
    const QString texte = TextePdf(Fichier);
    EXPECT_TRUE(LigneDansLOrdre(texte, c.Attendus)) << texte.toStdString();
    // The default columns stand on the page, the last one too.
    EXPECT_TRUE(texte.contains(c.Liste == 1 ? u"Equivalence"_s : u"Notation"_s)) << texte.toStdString();
  }
}

// The base hides the other teachers' information and a teacher sees 2nde A alone: "Tout" in the
// class list, the students by class and the student list prints nothing of the other classes or
// their students; the head's prints them all.
TEST_F(ListesImprimees, UnEnseignantSousMasqueNImprimeQueLesClassesQuIlVoit) {
  for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Visible = c == ClasseA ? 1 : 0;
    ModifierEnregistrement(TableClasses);
  }
  struct Cas {
    uint8_t Liste, Variante;
    QStringList Vus, Caches;
  };
  const Cas cas[] = {
      {3, 3, {u"2nde A"_s}, {u"2nde B"_s, u"1ere C"_s}},
      {3, 6, {u"2nde A"_s, u"Yann"_s, u"Anna"_s}, {u"2nde B"_s, u"1ere C"_s, u"Maïwenn"_s}},
      {5, 4, {u"Yann"_s, u"Anna"_s}, {u"Maïwenn"_s, u"Loïc"_s}},
  };
  for (const Cas& c : cas)
    for (bool masque : {false, true}) {
      SCOPED_TRACE(testing::Message() << int(c.Liste) << " " << int(c.Variante) << " " << masque);
      VarianteListes = c.Variante;
      QFile::remove(Fichier);
      TDemandeImpression d = DemandeDe(OngletRessources, c.Liste, {}, ChoixTout);
      d.MasquerAutresClasses = masque;
      MoteurListeRessources(d);
      const QString texte = TextePdf(Fichier);
      for (const QString& vu : c.Vus) EXPECT_TRUE(texte.contains(vu)) << vu.toStdString();
      for (const QString& cache : c.Caches) EXPECT_EQ(texte.contains(cache), !masque) << cache.toStdString();
    }
}

// The same teacher sees the Latin group alone, Grec hidden from him: the group list and the
// students by group print Latin and its students only, with each choice; the head's print both.
TEST_F(ListesImprimees, UnEnseignantSousMasqueNImprimeQueLesGroupesQuIlVoit) {
  auto grec = Zero<TypeGroupe>();
  grec.Identifiant = 111;
  grec.Nom = "Grec";
  const uint32_t Grec = Inserer(TableGroupes, grec);
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Grec);
  for (uint32_t g : {Latin, Grec}) {
    AllerAEnregistrement(TableGroupes, g);
    TableGroupes->Visible = g == Latin ? 1 : 0;
    TableGroupes->Extrait = 1;
    ModifierEnregistrement(TableGroupes);
  }
  struct Cas {
    uint8_t Variante, Choix;
    QStringList Vus, Caches;
  };
  const Cas cas[] = {
      {2, ChoixTout, {u"Latin"_s}, {u"Grec"_s}},
      {2, ChoixExtraction, {u"Latin"_s}, {u"Grec"_s}},
      {5, ChoixTout, {u"Latin"_s, u"Yann"_s}, {u"Grec"_s, u"Maïwenn"_s}},
  };
  for (const Cas& c : cas)
    for (bool masque : {false, true}) {
      SCOPED_TRACE(testing::Message() << int(c.Variante) << " " << int(c.Choix) << " " << masque);
      VarianteListes = c.Variante;
      QFile::remove(Fichier);
      TDemandeImpression d = DemandeDe(OngletRessources, 4, {}, c.Choix);
      d.MasquerAutresClasses = masque;
      MoteurListeRessources(d);
      const QString texte = TextePdf(Fichier);
      for (const QString& vu : c.Vus) EXPECT_TRUE(texte.contains(vu)) << vu.toStdString() << "\n" << texte.toStdString();
      for (const QString& cache : c.Caches) EXPECT_EQ(texte.contains(cache), !masque) << cache.toStdString();
    }
}

TEST_F(ListesImprimees, LaPremierePageRendueALaBonneForme) {
  VarianteListes = 4;
  Imprimees(GenreElevesImpression, {u"ColEleveNom"_s, u"ColElevePrenom"_s, u"ColEleveClasse"_s});
  MoteurListeEleves(DemandeDe(OngletRessources, 5, {}, ChoixTout));
  const QString base = Dossier.filePath(u"page"_s);
  SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"50"_s, u"-png"_s, u"-singlefile"_s, Fichier, base});
  QImage image(base + u".png"_s);
  ASSERT_FALSE(image.isNull());
  // The table frame and its three column lines, dark from the top to the bottom of the table;
  // positions taken from the frame's left edge (the page's printable area has its own offset).
  const double echelle = 50.0 / Imprimante.ResolutionX();
  const int yHaut = static_cast<int>(std::lround((MargeHaut + 6 * TaillePolice) * echelle));
  const int yBas = static_cast<int>(std::lround((MargeHaut + HauteurUtile) * echelle));
  const int yMilieu = (yHaut + yBas) / 2;
  auto sombre = [&image](int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
      if (qGray(image.pixel(std::clamp(x + dx, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1))) < 160)
        return true;
    return false;
  };
  int xCadre = 0;
  while (xCadre < image.width() && qGray(image.pixel(xCadre, yMilieu)) >= 160) ++xCadre;
  const int attendu = static_cast<int>(std::lround(MargeGauche * echelle));
  EXPECT_GE(xCadre, attendu);
  EXPECT_LE(xCadre, attendu + 20);
  EXPECT_TRUE(sombre(xCadre + static_cast<int>(std::lround(LargeurUtile * echelle)), yMilieu));
  int x = 0;
  for (int i = 0; i < 3; ++i) {
    x += LargeurImprimee(60, LargeurUtile);
    EXPECT_TRUE(sombre(xCadre + static_cast<int>(std::lround(x * echelle)), yMilieu)) << i;
  }
  // Nothing between the last column line and the frame's right edge.
  for (int xi = xCadre + static_cast<int>(x * echelle) + 3; xi < xCadre + static_cast<int>(LargeurUtile * echelle) - 3; ++xi)
    ASSERT_GE(qGray(image.pixel(xi, yMilieu)), 160) << xi;
}

}  // namespace
