#include "DemandeDirecte.h"
#include "DemandeEssai.h"
#include "EcoleServices.h"
#include "EcrituresInterrompues.h"
#include "EcnPrBul.h"
#include "KalPrBul.h"
#include "KalPrChoix.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "PatienterImp.h"
#include "QuestionEssai.h"
#include "ShellScripte.h"
#include "SortieImpression.h"

#include "EcnOnglets.h"
#include "EcnParametre.h"
#include "EcnParametreEtablissement.h"
#include "EnTeteEtablissement.h"
#include "KalAffBulletin.h"
#include "KalAffService.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalCalcul.h"
#include "KalCivilite.h"
#include "KalCoefficientGeneral.h"
#include "KalJourFerie.h"
#include "KalParametresImpression.h"
#include "KalPeriode.h"
#include "KalResponsable.h"
#include "KalShell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// ---- Zones, cell heights, copies ----

TEST(ZonesBulletin, LesDispositionsDeplacentLesZones) {
  const ZonesBulletin base = CalculerZonesBulletin(2800, 1900, 20);
  EXPECT_EQ(base.Y1, 1900 * 3 / 20 - 40);
  EXPECT_EQ(base.Xright, 2800);
  EXPECT_EQ(base.Y9 - base.Y8, 1900 / 20 - 40);
  struct Cas {
    bool Portrait, Adresse, RedoublantOuAbsences;
    int Disposition;
    int32_t DecalageY4;  // Y4 - Y3
  };
  const Cas cas[] = {{true, true, false, 1, 40}, {true, false, true, 2, 20}, {true, false, false, 2, -20},
                     {false, true, false, 3, 20}, {false, false, false, 4, 20}};
  for (const Cas& c : cas) {
    ZonesBulletin z = base;
    EXPECT_EQ(DisposerZonesBulletin(z, c.Portrait, c.Adresse, c.RedoublantOuAbsences), c.Disposition);
    EXPECT_EQ(z.Y4 - z.Y3, c.DecalageY4) << c.Disposition;
    if (c.Disposition == 1) {
      EXPECT_EQ(z.Y5, base.Y5);
      continue;
    }
    // A title zone of 1/20 and a table zone of 14/20.
    EXPECT_EQ(z.Y3, z.Y2 + 1900 / 20 - 40);
    EXPECT_EQ(z.Y5, z.Y4 + 1900 * 14 / 20 - 40);
    EXPECT_EQ(z.Y9, z.Y8 + 1900 / 20 - 40);
  }
}

TEST(ZonesBulletin, LEnTeteNeDepassePasLeMilieu) {
  // A page wide and low: the header box (three times as wide as high) stops 2H before the middle.
  const ZonesBulletin z = CalculerZonesBulletin(1000, 4000, 10);
  EXPECT_EQ(z.XA, 500 - 20);
  EXPECT_EQ(z.Y1, 480 / 3);
  EXPECT_EQ(z.Ymid, (4000 * 3 / 20 - 20) / 2);  // from the first value of Y1
}

TEST(HauteursCellule, PapierConnuInconnuEtValeursHorsDesBornes) {
  struct Cas {
    int32_t MmMin, MmMax, Largeur, Cote, Min, Max;
  };
  const Cas cas[] = {
      {12, 20, 4960, 0, 24, 48},        // unknown paper
      {12, 20, 4960, 90, 24, 48},       // a side not above 100 mm counts as unknown
      {6, 8, 4960, 0, 16, 18},          // equal once rounded: the maximum two above
      {12, 12, 4960, 0, 24, 32},        // a maximum not above the minimum: the next size
      {12, 20, 4960, 210, 81, 135},     // 600 dpi portrait A4
      {0, 0, 4960, 0, 16, 18},          // a side file's zeros: the dialog's smallest values
      {40, 30, 4960, 0, 72, 74},        // minimum above maximum
      {12, 20, 0, 297, 1, 2},           // no page width: never 0
  };
  for (const Cas& c : cas) {
    int32_t mini = 0, maxi = 0;
    HauteursCelluleBulletin(c.MmMin, c.MmMax, c.Largeur, c.Cote, mini, maxi);
    EXPECT_EQ(mini, c.Min) << c.MmMin << " " << c.MmMax << " " << c.Cote;
    EXPECT_EQ(maxi, c.Max) << c.MmMin << " " << c.MmMax << " " << c.Cote;
  }
}

TEST(ExemplairesBulletin, UnEtatParDestinataire) {
  EXPECT_EQ(EtatExemplaires(false, false), 0);
  EXPECT_EQ(EtatExemplaires(true, false), 1);
  EXPECT_EQ(EtatExemplaires(false, true), 2);
  EXPECT_EQ(EtatExemplaires(true, true), 3);
}

// ---- The table's split ----

std::vector<LigneTableauBulletin> Tableau(int Seules, int Groupe, int Lignes = 2) {
  std::vector<LigneTableauBulletin> v;
  uint32_t ordre = 1;
  for (int i = 0; i < Seules; ++i) v.push_back({Lignes, ordre++, 1, false});
  for (int i = 0; i < Groupe; ++i) v.push_back({Lignes, ordre, i + 1, true});
  return v;
}

TEST(TableauBulletin, LesBlocsDUnGroupe) {
  struct Cas {
    int Groupe;
    std::vector<std::size_t> Fins;  // the row after the block of each group row
  };
  const Cas cas[] = {{5, {2, 2, 3, 5, 5}}, {4, {2, 2, 4, 4}}, {3, {3, 3, 3}}, {2, {2, 2}}, {1, {1}}};
  for (const Cas& c : cas) {
    const auto t = Tableau(0, c.Groupe);
    for (std::size_t i = 0; i < t.size(); ++i) {
      std::size_t fin = 0;
      const int32_t h = HauteurBloc(t, i, 10, fin);
      EXPECT_EQ(fin, c.Fins[i]) << c.Groupe << " rang " << i;
      // Two-line rows: 35 units each.
      if (i == 0) { EXPECT_EQ(h, 35 * static_cast<int32_t>(fin)) << c.Groupe; }
    }
  }
  // A row outside any group is alone.
  std::size_t fin = 0;
  EXPECT_EQ(HauteurBloc(Tableau(3, 0), 1, 10, fin), 35);
  EXPECT_EQ(fin, 2u);
}

TEST(TableauBulletin, UnGroupeDeCinqNeSeCoupePasEntreSesDeuxPremieresNiSesDeuxDernieres) {
  ZonesBulletin z = CalculerZonesBulletin(2800, 1900, 20);
  DisposerZonesBulletin(z, false, false, false);
  for (int seules = 0; seules < 40; ++seules) {
    const auto t = Tableau(seules, 5);
    int32_t mini = 40;
    const AjustementTableau a = AjusterTableau(t, z, mini, 60);
    ASSERT_GE(a.u, 1);
    EXPECT_LE(a.u, 60);
    const std::size_t g = static_cast<std::size_t>(seules);
    EXPECT_FALSE(a.Sauts.contains(g + 1)) << seules;
    EXPECT_FALSE(a.Sauts.contains(g + 4)) << seules;
    EXPECT_EQ(a.Pages, a.Pages == 1 ? 1 : static_cast<int32_t>(a.Sauts.size()) + 1 + (a.BasSepare ? 1 : 0)) << seules;
  }
}

TEST(TableauBulletin, DesValeursExtremesNeBouclentPas) {
  ZonesBulletin z = CalculerZonesBulletin(2800, 1900, 20);
  DisposerZonesBulletin(z, false, false, false);
  struct Cas {
    std::vector<LigneTableauBulletin> Lignes;
    int32_t Min, Max;
  };
  const Cas cas[] = {
      {Tableau(200, 0), 40, 60},             // many rows: many pages, each with rows
      {Tableau(1, 0, 400), 40, 60},          // one row taller than any page
      {Tableau(30, 0), 1000000, 1000001},    // a minimum no page reaches
      {Tableau(3, 0), 0, 0},                 // no heights at all
  };
  for (const Cas& c : cas) {
    int32_t mini = c.Min;
    const AjustementTableau a = AjusterTableau(c.Lignes, z, mini, c.Max);
    EXPECT_GE(a.u, 1);
    EXPECT_LE(a.Pages, static_cast<int32_t>(c.Lignes.size()) + 3);
    EXPECT_LT(mini, std::max(c.Max, mini + 1));
  }
  // Zones turned upside down by a tiny page.
  ZonesBulletin petit = CalculerZonesBulletin(10, 10, 20);
  int32_t mini = 40;
  const AjustementTableau a = AjusterTableau(Tableau(10, 0), petit, mini, 60);
  EXPECT_GE(a.u, 1);
}

// ---- To the PDF printer ----

// Class 2nde A with Yann (two guardians receiving his card, "M." and "Mme" of the same name and
// address), Anna (no guardian) and Erwan (the first of two guardians living apart); English
// by Martin, graded.
class BulletinsImprimes : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    InitialiserParametresImpression();
    ChoisirPremierTrimestre();
    Anna = Eleve(103, "Anna", ClasseA);
    Erwan = Eleve(104, "Erwan", ClasseA);
    Membre(300, ClasseA, Yann);
    Membre(301, ClasseA, Anna);
    Membre(302, ClasseA, Erwan);
    Monsieur = Civilite(900, "M.");
    Madame = Civilite(901, "Mme");
    Responsables(Yann, 910, true, true);
    Responsables(Erwan, 911, true, false, false);
    S = Service(Martin, Anglais, ClasseA, 0);
    Noter(S);
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    PremierEnregistrement(TableBulletins, 2);
    TableBulletins->AfficherAbsences = 1;
    TableBulletins->ImprimerAdresseResponsable = 1;
    TableBulletins->AfficherEnseignants = 1;
    TableBulletins->AfficherMoyenneGenerale = 1;
    ModifierEnregistrement(TableBulletins);
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    OngletCourant = OngletBulletins;
    ListeRessourceCourante = 3;
    ChoixDocuments = ChoixTout;
    VarianteBulletins = 3;
    ParametresImpressionBulletins.Portrait[3] = 0;
    Fichier = Dossier.filePath(u"bulletins.pdf"_s);
    ImprimerVersPdf(Fichier);
    ReglerSelonBoutonImpression(1);
  }
  void TearDown() override {
    for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
    ProfesseurCourant = 0;
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    VarianteBulletins = 0;
    ChoixDocuments = ChoixSelection;
    InitialiserParametresImpression();
    OublierCalendrier();
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  void Responsables(uint32_t E, uint32_t Id, bool Premier, bool Second, bool MemeAdresse = true) {
    auto r = Zero<TypeResponsable>();
    r.Identifiant = Id;
    for (int k = 0; k < 2; ++k) {
      TypePartieResponsable& p = r.Parties[k];
      p.Nom = "Le Gall";
      p.Prenoms = k == 0 ? "Pierre" : "Marie";
      p.Adresse1 = k == 1 && !MemeAdresse ? "8 quai Neuf" : "3 rue du Port";
      p.CodePostal = "29000";
      p.Ville = "Quimper";
      p.Civilite = k == 0 ? Monsieur : Madame;
      p.Destinataire = (k == 0 ? Premier : Second) ? 1 : 0;
    }
    const uint32_t n = Inserer(TableResponsables, r);
    AllerAEnregistrement(TableEleves, E);
    TableEleves->Responsable = n;
    ModifierEnregistrement(TableEleves);
  }
  void Noter(uint32_t Service) {
    const uint32_t d = Devoir(Service, 1, {Yann, Anna, Erwan});
    CalculerStatistiquesDevoirNumero(d);
  }
  QStringList Pages() const { return TextePdf(Fichier).split(u'\f', Qt::SkipEmptyParts); }
  // The BULLETINS area's request from the classes list: every class, nothing selected.
  static TDemandeImpression Bulletins() { return DemandeDe(OngletBulletins, 3, {}, ChoixTout); }

  InteractionReponses Interaction;
  QTemporaryDir Dossier;
  QString Fichier;
  uint32_t Anna = 0, Erwan = 0, Monsieur = 0, Madame = 0, S = 0;
};

TEST_F(BulletinsImprimes, UneCarteParDestinataireSurSesPropresPages) {
  // The screen's model stays the current one around the run.
  TypeAffichageBulletin ecran;
  TypeListeServices services;
  GardeAffichageBulletin gardeEcran(&ecran);
  GardeListeServices gardeServices(&services);
  MoteurImpressionBulletins(Bulletins());
  EXPECT_EQ(AffichageBulletinCourant, &ecran);
  EXPECT_EQ(ListeServicesCourante, &services);
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"4"_s);
  EXPECT_TRUE(InfoPdf(Fichier, u"Page size"_s).startsWith(u"842"_s)) << InfoPdf(Fichier, u"Page size"_s).toStdString();
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 4);
  // The order of the students' index, Yann's two copies first to last.
  const struct {
    const char16_t* Nom;
    const char16_t* Adresse;  // the address's first line; empty: none
  } attendu[] = {{u"LE GALL Anna", nullptr},
                 {u"LE GALL Erwan", u"M. Le Gall Pierre"},
                 {u"LE GALL Yann", u"M. et Mme Le Gall Pierre"},
                 {u"LE GALL Yann", u"Mme Le Gall Marie"}};
  for (int i = 0; i < 4; ++i) {
    const QString& p = pages[i];
    const QString nom = QString::fromUtf16(attendu[i].Nom);
    EXPECT_TRUE(p.contains(nom, Qt::CaseInsensitive)) << i << "\n" << p.toStdString();
    if (attendu[i].Adresse != nullptr) {
      EXPECT_TRUE(p.contains(QString::fromUtf16(attendu[i].Adresse))) << i << "\n" << p.toStdString();
      EXPECT_TRUE(p.contains(u"Quimper"_s)) << i;
    } else {
      EXPECT_FALSE(p.contains(u"Quimper"_s)) << i;
    }
    for (const QString& t : {u"Absence : Aucune"_s, u"BULLETIN du 1er TRIMESTRE"_s, u"2nde A"_s, u"Anglais"_s,
                             u"10,00"_s, u"Discipline"_s, u"Moyenne Générale :"_s})
      EXPECT_TRUE(p.contains(t)) << i << " " << t.toStdString() << "\n" << p.toStdString();
  }
  EXPECT_FALSE(pages[2].contains(u"Mme Le Gall Marie"_s));
  EXPECT_EQ(DernierBilanBulletins.Imprimes, 4);
  EXPECT_EQ(DernierBilanBulletins.Ignores, 0);
  // Render the first page to look at it.
  const QString image = Dossier.filePath(u"page1"_s);
  SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"40"_s, u"-png"_s, u"-singlefile"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, Fichier, image});
  EXPECT_FALSE(QImage(image + u".png"_s).isNull());
}

TEST_F(BulletinsImprimes, UnProfesseurNImprimeNiAdresseNiAbsences) {
  // A teacher prints the cards of the class he is main teacher of.
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->ProfesseurPrincipal = Martin;
  ModifierEnregistrement(TableClasses);
  ProfesseurCourant = Martin;
  TDemandeImpression demande = Bulletins();
  demande.ProfesseurPrincipal = Martin;
  MoteurImpressionBulletins(demande);
  const QStringList pages = Pages();
  ASSERT_FALSE(pages.isEmpty());
  for (const QString& p : pages) {
    EXPECT_FALSE(p.contains(u"Quimper"_s));
    EXPECT_FALSE(p.contains(u"Absence"_s));
  }
  // One card per student: the copies follow the addresses only.
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"4"_s);
}

TEST_F(BulletinsImprimes, UnCoefficientNulRetenuEnGrasItaliqueEtSaMoyenneEntreParentheses) {
  auto c = Zero<TypeCoefficientGeneral>();
  c.Identifiant = 920;
  c.Matiere = Anglais;
  c.Classe = ClasseA;
  c.Coefficient = 0;
  Inserer(TableCoefficientsGeneraux, c);
  ParametresImpressionBulletins.OptionsServices[2 * 5] = 1;  // services of coefficient 0 kept
  MoteurImpressionBulletins(Bulletins());
  EXPECT_TRUE(TextePdf(Fichier).contains(u"(10,00)"_s));
  EXPECT_TRUE(SortieOutil(u"pdffonts"_s, {Fichier}).contains(u"BoldItalic"_s));
  // Without the option the service is left out, and the cards without a row are skipped and named.
  ParametresImpressionBulletins.OptionsServices[2 * 5] = 0;
  Interaction.Messages.clear();
  MoteurImpressionBulletins(Bulletins());
  EXPECT_EQ(DernierBilanBulletins.Imprimes, 0);
  EXPECT_EQ(DernierBilanBulletins.Ignores, 3);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].contains(u"Anna"_s));
  EXPECT_TRUE(Interaction.Messages[0].contains(u"Yann"_s));
}

TEST_F(BulletinsImprimes, UneInterruptionArreteLeTravailAvantLaCarteSuivante) {
  Interaction.Reponses = {mrYes};
  EXPECT_TRUE(InterrompreQuand(
      [&] { return Imprimante.ImpressionEnCours && NumeroEnregistrement(TableEleves) == Anna; }, [] { ImprimerBulletins(Bulletins()); }));
  const QString texte = TextePdf(Fichier);
  EXPECT_FALSE(texte.contains(u"Erwan"_s));
  EXPECT_FALSE(texte.contains(u"Yann"_s));
  EXPECT_EQ(PatienterImp, nullptr);
}

// The same interruption under the print command, over the cards printed last time: the command
// says the print was interrupted, not that the document is saved, and the earlier file stays.
TEST_F(BulletinsImprimes, UneImpressionInterrompueLaisseLesBulletinsPrecedents) {
  ImprimerBulletins(Bulletins());
  const QByteArray precedents = OctetsDe(Fichier);
  ASSERT_TRUE(TextePdf(Fichier).contains(u"Yann"_s));
  Interaction.Messages.clear();
  Interaction.Reponses = {mrYes};
  EXPECT_TRUE(InterrompreQuand([&] { return Imprimante.ImpressionEnCours && NumeroEnregistrement(TableEleves) == Anna; },
                               [] { LancerTravailImpression([] { ImprimerBulletins(Bulletins()); }, {}); }));
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[1], u"Impression interrompue : le document n'a pas été enregistré.\nLe fichier « "_s +
                                         Fichier + u" » n'a pas été modifié."_s);
  EXPECT_EQ(OctetsDe(Fichier), precedents);
  EXPECT_TRUE(FichiersProvisoires(Dossier.path()).isEmpty());
}

// The card of a new base as a parent reads it: A4 portrait, nothing cut.
TEST_F(BulletinsImprimes, LesReglagesParDefautDonnentUneCarteA4PortraitLisible) {
  InitialiserParametresImpressionBulletins();
  // Yann: 10, 10 and 11 give 10,33.
  Noter(S);
  const uint32_t d = Devoir(S, 1, {Yann});
  for (PremierEnregistrement(TableNotesDEleve, 1); StatutTable > 0; EnregistrementSuivant(TableNotesDEleve, 1))
    if (TableNotesDEleve->Devoir == d) {
      TableNotesDEleve->Note = 11 * 256;
      ModifierEnregistrement(TableNotesDEleve);
    }
  CalculerStatistiquesDevoirNumero(d);
  MoteurImpressionBulletins(Bulletins());
  EXPECT_TRUE(InfoPdf(Fichier, u"Page size"_s).startsWith(u"595 x 842"_s)) << InfoPdf(Fichier, u"Page size"_s).toStdString();
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 4);
  const QString yann = pages[2];
  EXPECT_TRUE(yann.contains(u"10,33"_s)) << yann.toStdString();
  for (const QString& p : pages) {
    EXPECT_TRUE(p.contains(u"BULLETIN du 1er TRIMESTRE"_s)) << p.toStdString();
    EXPECT_FALSE(p.contains(QRegularExpression(u"Née? le\\s*$"_s, QRegularExpression::MultilineOption))) << p.toStdString();
  }
}

// A name and first names at their fields' full lengths (46 characters): in either orientation,
// with or without the address block, every line of every card stays inside its page, and the
// name line, whole or cut in its middle, keeps the name's start and the first names' end.
TEST_F(BulletinsImprimes, UnLongNomResteDansLaPage) {
  AllerAEnregistrement(TableEleves, Erwan);
  TableEleves->Nom.Affecter(u"Delacroix-Montmorenc"_s);
  TableEleves->Prenoms.Affecter(u"Marie-Geneviève-Charlotte"_s);
  ModifierEnregistrement(TableEleves);
  struct Cas {
    uint8_t Portrait, Adresse;
  } cas[] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "portrait " << int(c.Portrait) << ", adresse " << int(c.Adresse));
    ParametresImpressionBulletins.Portrait[3] = c.Portrait;
    PremierEnregistrement(TableBulletins, 2);
    TableBulletins->ImprimerAdresseResponsable = c.Adresse;
    ModifierEnregistrement(TableBulletins);
    MoteurImpressionBulletins(Bulletins());
    const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, Fichier, u"-"_s});
    const QRegularExpression page(uR"re(<page width="([\d.]+)" height="([\d.]+)">)re"_s);
    const QRegularExpression mot(uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"_s);
    int pages = 0, noms = 0;
    for (const QString& morceau : html.split(u"</page>"_s)) {
      const auto p = page.match(morceau);
      if (!p.hasMatch()) continue;
      ++pages;
      const double largeur = p.captured(1).toDouble();
      for (auto it = mot.globalMatch(morceau); it.hasNext();) {
        const auto m = it.next();
        EXPECT_GE(m.captured(1).toDouble(), 0.0) << m.captured(3).toStdString();
        EXPECT_LE(m.captured(2).toDouble(), largeur) << m.captured(3).toStdString();
        if (m.captured(3).startsWith(u"Delacroix"_s)) ++noms;
      }
    }
    EXPECT_GE(pages, 3);
    EXPECT_GE(noms, 1);
    const QString texte = TextePdf(Fichier);
    EXPECT_TRUE(texte.contains(u"Delacroix-Montmorenc Marie-Geneviève-Charlotte"_s) ||
                texte.contains(QRegularExpression(u"Delacroix[^\\n]*\u2026[^\\n]*Charlotte"_s)))
        << texte.toStdString();
  }
}

// A long teacher comment in its narrow cell, in either orientation: its font made smaller until
// every word of it is on the card.
TEST_F(BulletinsImprimes, UnLongCommentaireEstEcritEntierDansSaCase) {
  const QString commentaire = u"Un trimestre sérieux et régulier, des résultats solides à l'écrit comme à l'oral. "
                              u"Il faut maintenant soigner la présentation des copies pour progresser encore."_s;
  ASSERT_LT(commentaire.size(), 180);  // what a card keeps of a comment with three rubrics
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 1, 1, commentaire));
  for (uint8_t portrait : {1, 0}) {
    SCOPED_TRACE(int(portrait));
    ParametresImpressionBulletins.Portrait[3] = portrait;
    MoteurImpressionBulletins(Bulletins());
    const QStringList pages = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    const auto page = std::find_if(pages.begin(), pages.end(), [](const QString& p) { return p.contains(u"Yann"_s); });
    ASSERT_NE(page, pages.end());
    const QString yann = page->simplified();
    for (const QString& mot : commentaire.split(u' '))
      EXPECT_TRUE(yann.contains(mot)) << mot.toStdString() << "\n" << yann.toStdString();
  }
}

TEST_F(BulletinsImprimes, UneLongueCarteSeTermineParSaDernierePage) {
  for (int i = 0; i < 40; ++i) {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = 1000 + static_cast<uint32_t>(i);
    m.Code.Affecter(u"M%1"_s.arg(i));
    m.Libelle.Affecter(u"Matière %1"_s.arg(i));
    const uint32_t matiere = Inserer(TableMatieres, m);
    Noter(Service(Martin, matiere, ClasseA, 0));
  }
  AllerAEnregistrement(TableEleves, Yann);
  TDemandeImpression demande;
  demande.Onglet = OngletBulletins;
  demande.Liste = 3;
  demande.Choix = ChoixSelection;
  AjouterElement(ClasseA, demande.Selection(3));
  AjouterElement(Anna, demande.Selection(5));
  MoteurImpressionBulletins(demande);
  const QStringList pages = Pages();
  ASSERT_GE(pages.size(), 2);
  const QString fin = u"Page %1/%1"_s.arg(pages.size());
  EXPECT_TRUE(pages.last().contains(fin)) << pages.last().toStdString();
  EXPECT_TRUE(pages.last().contains(u"Moyenne Générale :"_s));
  for (const QString& p : pages) EXPECT_TRUE(p.contains(u"Anna"_s));
  EXPECT_TRUE(pages[1].contains(u"Page 2/"_s));
}

// The students selected in the students list get their cards, and they alone; the request is
// all the engine reads.
TEST_F(BulletinsImprimes, LaSelectionDeLaListeDesElevesImprimeSesSeulsEleves) {
  ListeRessourceCourante = 0;
  OngletCourant = 0;
  ChoixDocuments = ChoixTout;
  TDemandeImpression demande;
  demande.Onglet = OngletBulletins;
  demande.Liste = 5;
  demande.Choix = ChoixSelection;
  AjouterElement(Yann, demande.Selection(5));
  MoteurImpressionBulletins(demande);
  EXPECT_GT(DernierBilanBulletins.Imprimes, 0);
  const QString texte = TextePdf(Fichier);
  EXPECT_TRUE(texte.contains(u"Yann"_s));
  EXPECT_FALSE(texte.contains(u"Anna"_s));
  EXPECT_FALSE(texte.contains(u"Erwan"_s));
}

// A teacher's request prints the cards of the classes he is main teacher of, "Tout" included.
TEST_F(BulletinsImprimes, ToutDUnEnseignantNImprimeQueSesClasses) {
  Membre(303, ClasseB, Maiwenn);
  CalculerStatistiquesDevoirNumero(Devoir(Service(Durand, Anglais, ClasseB, 0), 1, {Maiwenn}));
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->ProfesseurPrincipal = Martin;
  ModifierEnregistrement(TableClasses);
  for (uint32_t professeur : {0u, Martin}) {
    TDemandeImpression demande;
    demande.Onglet = OngletBulletins;
    demande.Liste = 3;
    demande.Choix = ChoixTout;
    demande.ProfesseurPrincipal = professeur;
    MoteurImpressionBulletins(demande);
    const QString texte = TextePdf(Fichier);
    EXPECT_TRUE(texte.contains(u"Yann"_s)) << professeur;
    EXPECT_EQ(texte.contains(u"wenn"_s), professeur == 0) << professeur;
  }
}

// ---- What the user sees of a print: the school typed in the settings, the file asked, errors ----

// Types a text into a field as the user does, accented letters included.
void Taper(QLineEdit* Champ, const QString& Texte) {
  Champ->setFocus();
  Champ->selectAll();
  for (QChar c : Texte) QTest::sendKeyEvent(QTest::Click, Champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Presses "Imprimer" in the report-card dialog the first time it is shown modally.
class ImprimerAuDialogue {
 public:
  ImprimerAuDialogue() {
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      auto* f = qobject_cast<TFicheParamImpListeBulletin*>(QApplication::activeModalWidget());
      if (f == nullptr || FFait) return;
      FFait = true;
      f->BtnValider->click();
    });
    FMinuterie.start(5);
  }

 private:
  QTimer FMinuterie;
  bool FFait = false;
};

// A new base's template prints the school's own header: what the head typed in Paramètres →
// Etablissement, never a name that is not the school's.
TEST_F(BulletinsImprimes, LEtablissementTapeDansLesParametresEstSurLeBulletin) {
  CreerTableBulletins();
  AjouterBulletinsParDefaut();
  {
    TFicheParametre f;
    f.AfficherOnglet(0);
    f.OngletParametreChange();
    f.show();
    Taper(f.EditNomEtablissement, u"Lycée Kerichen"_s);
    Taper(f.Etablissement->Lignes[0], u"Lycée Kerichen"_s);
    Taper(f.Etablissement->Lignes[1], u"Brest"_s);
  }
  EXPECT_EQ(NomEtablissement.EnQString(), u"Lycée Kerichen"_s);
  ReglerSelonBoutonImpression(1);
  MoteurImpressionBulletins(Bulletins());
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 4);
  for (const QString& p : pages) {
    EXPECT_TRUE(p.contains(u"Lycée Kerichen"_s)) << p.toStdString();
    EXPECT_TRUE(p.contains(u"Brest"_s));
    EXPECT_FALSE(p.contains(u"Orvane"_s));
  }
  NomEtablissement.Affecter(std::string_view());
}

// A new base whose head types the school in Paramètres → Etablissement: first the name alone,
// then the address, town and telephone with a logo, then a long name without a logo. Each card
// prints the header's lines whole, and never a sample line of the settings.
TEST_F(BulletinsImprimes, LEnTeteDuBulletinEstEntierEtSansTexteDExemple) {
  QTemporaryDir programme;
  FixerRepertoireProgramme(programme.path());
  ShellScripte shell;
  const QString logo = programme.filePath(u"ecole.bmp"_s);
  {
    QImage i(150, 100, QImage::Format_RGB32);  // the usual 3 by 2 picture: half the box
    i.fill(Qt::darkBlue);
    ASSERT_TRUE(i.save(logo, "BMP"));
  }
  shell.ChoisirFichiersOuverture = [&](const QString&, const QString&, const QString&, int, bool, QStringList& C) {
    C = {logo};
    return true;
  };
  auto imprimer = [this] {
    ReglerSelonBoutonImpression(1);
    MoteurImpressionBulletins(Bulletins());
    return Pages();
  };
  // The sample lines; "Etablissement" is also in the product mark "Eskolan Etablissement".
  const QString exemples[] = {u"Adresse de l"_s, u"Téléphone"_s};
  auto sansExemple = [&exemples](const QString& Page) {
    for (const QString& e : exemples)
      if (Page.contains(e)) return false;
    return Page.count(u"Etablissement"_s) == Page.count(u"Eskolan Etablissement"_s);
  };
  const QString nom = u"Collège Jean Moulin"_s;
  {
    TFicheParametre f;
    f.AfficherOnglet(0);
    f.OngletParametreChange();
    f.show();
    Taper(f.EditNomEtablissement, nom);
    EXPECT_EQ(f.Etablissement->Lignes[0]->text(), nom) << "la première ligne suit le nom";
  }
  QStringList pages = imprimer();
  ASSERT_EQ(pages.size(), 4);
  for (const QString& p : pages) {
    EXPECT_TRUE(p.contains(nom)) << p.toStdString();
    EXPECT_TRUE(sansExemple(p)) << p.toStdString();
  }

  const QString lignes[] = {u"12 rue des Lilas"_s, u"69000 Lyon"_s, u"04 78 00 00 00"_s};
  {
    TFicheParametre f;
    f.AfficherOnglet(0);
    f.OngletParametreChange();
    f.show();
    TPageEtablissement& e = *f.Etablissement;
    for (int i = 0; i < 3; ++i) Taper(e.Lignes[static_cast<std::size_t>(i) + 1], lignes[i]);
    QTest::mouseClick(e.BtnFormationAC, Qt::LeftButton);
    ASSERT_FALSE(LireEnTeteDocuments().CheminLogo.EnQString().isEmpty());
    EXPECT_EQ(LireEnTeteDocuments().LargeurLogo, 126);
    f.Etablissement->CadreCanvas->Image.save(QDir::temp().filePath(u"entete-apercu.png"_s));
  }
  pages = imprimer();
  ASSERT_EQ(pages.size(), 4);
  for (const QString& p : pages) {
    EXPECT_TRUE(p.contains(nom)) << p.toStdString();
    for (const QString& l : lignes) EXPECT_TRUE(p.contains(l)) << l.toStdString() << "\n" << p.toStdString();
  }
  QFile::remove(QDir::temp().filePath(u"entete-logo.pdf"_s));
  QFile::copy(Fichier, QDir::temp().filePath(u"entete-logo.pdf"_s));

  // Forty characters on the first line, no logo.
  const QString long40 = u"Lycée général Jean-Baptiste de Lamartine"_s;
  ASSERT_EQ(long40.size(), 40);
  {
    TFicheParametre f;
    f.AfficherOnglet(0);
    f.OngletParametreChange();
    f.show();
    TPageEtablissement& e = *f.Etablissement;
    QTest::mouseClick(e.AffLogoType, Qt::LeftButton, {}, QPoint(5, e.AffLogoType->height() / 2));
    ASSERT_EQ(LireEnTeteDocuments().AfficherLogo, 0);
    Taper(e.Lignes[0], long40);
  }
  pages = imprimer();
  ASSERT_EQ(pages.size(), 4);
  for (const QString& p : pages) EXPECT_TRUE(p.contains(long40)) << p.toStdString();
  QFile::remove(QDir::temp().filePath(u"entete-long.pdf"_s));
  QFile::copy(Fichier, QDir::temp().filePath(u"entete-long.pdf"_s));
  FixerRepertoireProgramme(QString());
  NomEtablissement.Affecter(std::string_view());
}

// The longest lines the header's fields take, typed in Paramètres → Etablissement, with a 3 by 2
// logo beside them and without one: every card prints each line whole (broken onto more lines
// where the box is narrow, never cut), in the order drawn.
TEST_F(BulletinsImprimes, LesPlusLonguesLignesDeLEnTeteSImprimentEntieres) {
  QTemporaryDir programme;
  FixerRepertoireProgramme(programme.path());
  ShellScripte shell;
  const QString logo = programme.filePath(u"ecole.bmp"_s);
  {
    QImage i(150, 100, QImage::Format_RGB32);
    i.fill(Qt::darkBlue);
    ASSERT_TRUE(i.save(logo, "BMP"));
  }
  shell.ChoisirFichiersOuverture = [&](const QString&, const QString&, const QString&, int, bool, QStringList& C) {
    C = {logo};
    return true;
  };
  const QString lignes[5] = {u"Collège et lycée Jean Moulin et Lucie Aubrac-Lyon."_s,
                             u"Cité scolaire internationale Jean Moulin-Aubrac 3e"_s,
                             u"12 boulevard des Belges, bâtiment B, 69006 Lyon 6e"_s,
                             u"Téléphone 04 78 00 00 00 - Télécopie 04 78 00 00 1"_s,
                             u"Courriel : secretariat.moulin-aubrac@ac-lyon.fr ok"_s};
  // What a page prints, in the order drawn, without the spaces that breaking lines adds or takes.
  auto sansBlancs = [](QString t) { return t.remove(QRegularExpression(u"\\s+"_s)); };
  for (const bool avecLogo : {true, false}) {
    {
      TFicheParametre f;
      f.AfficherOnglet(0);
      f.OngletParametreChange();
      f.show();
      TPageEtablissement& e = *f.Etablissement;
      if (avecLogo) QTest::mouseClick(e.BtnFormationAC, Qt::LeftButton);
      if ((LireEnTeteDocuments().AfficherLogo != 0) != avecLogo)
        QTest::mouseClick(e.AffLogoType, Qt::LeftButton, {}, QPoint(5, e.AffLogoType->height() / 2));
      ASSERT_EQ(LireEnTeteDocuments().AfficherLogo != 0, avecLogo);
      for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_EQ(lignes[i].size(), 50);
        Taper(e.Lignes[i], lignes[i]);
        EXPECT_EQ(e.Lignes[i]->text(), lignes[i]);
        // One more character is refused: 50 is the longest the field takes.
        QTest::sendKeyEvent(QTest::Click, e.Lignes[i], Qt::Key_unknown, u"x"_s, Qt::NoModifier);
        EXPECT_EQ(e.Lignes[i]->text(), lignes[i]);
      }
      if (avecLogo) {
        EXPECT_EQ(LireEnTeteDocuments().LargeurLogo, 126);
      }
    }
    ReglerSelonBoutonImpression(1);
    MoteurImpressionBulletins(Bulletins());
    const QStringList pages = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4) << avecLogo;
    for (const QString& p : pages)
      for (const QString& l : lignes) EXPECT_TRUE(sansBlancs(p).contains(sansBlancs(l))) << avecLogo << " " << l.toStdString() << "\n" << p.toStdString();
    // The pieces drawn are the lines, each in one piece or more.
    const std::vector<MorceauEnTete> morceaux = MorceauxEnTeteDessines();
    ASSERT_GE(morceaux.size(), 5u);
    QString relus[5];
    for (const MorceauEnTete& m : morceaux) relus[m.Ligne] += m.Texte;
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sansBlancs(relus[i]), sansBlancs(lignes[i])) << i;
    const QString copie = QDir::temp().filePath(avecLogo ? u"entete-longue-logo.pdf"_s : u"entete-longue.pdf"_s);
    QFile::remove(copie);
    QFile::copy(Fichier, copie);
  }
  FixerRepertoireProgramme(QString());
  NomEtablissement.Affecter(std::string_view());
}

// The logo chosen in the settings is on every card, and the file holds its picture once.
TEST_F(BulletinsImprimes, LeLogoDeChaqueCarteEstUneSeuleImageDuFichier) {
  QTemporaryDir programme;
  FixerRepertoireProgramme(programme.path());
  ShellScripte shell;
  const QString logo = programme.filePath(u"ecole.bmp"_s);
  {
    QImage i(150, 100, QImage::Format_RGB32);
    i.fill(Qt::darkBlue);
    ASSERT_TRUE(i.save(logo, "BMP"));
  }
  shell.ChoisirFichiersOuverture = [&](const QString&, const QString&, const QString&, int, bool, QStringList& C) {
    C = {logo};
    return true;
  };
  {
    TFicheParametre f;
    f.AfficherOnglet(0);
    f.OngletParametreChange();
    f.show();
    QTest::mouseClick(f.Etablissement->BtnFormationAC, Qt::LeftButton);
    ASSERT_FALSE(LireEnTeteDocuments().CheminLogo.EnQString().isEmpty());
  }
  ReglerSelonBoutonImpression(1);
  MoteurImpressionBulletins(Bulletins());
  ASSERT_EQ(InfoPdf(Fichier, u"Pages"_s), u"4"_s);
  // pdfimages lists the picture once per page it is drawn on, with the object that holds it.
  const QStringList lignes =
      SortieOutil(u"pdfimages"_s, {u"-list"_s, Fichier}).split(u'\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_EQ(lignes.size(), 4) << lignes.join(u'\n').toStdString();
  QSet<QString> pages, objets;
  for (const QString& l : lignes) {
    const QStringList champs = l.simplified().split(u' ');
    ASSERT_GE(champs.size(), 12) << l.toStdString();
    pages.insert(champs[0]);
    objets.insert(champs[10] + u' ' + champs[11]);
  }
  EXPECT_EQ(pages.size(), 4);
  EXPECT_EQ(objets.size(), 1) << lignes.join(u'\n').toStdString();
  FixerRepertoireProgramme(QString());
}

// On the PDF printer the file is asked under the document's name, and said once written.
TEST_F(BulletinsImprimes, LeFichierPdfEstDemandeSousLeNomDesBulletins) {
  QuestionScriptee question;
  question.Reponse = Dossier.filePath(u"choisi.pdf"_s);
  FixerQuestionFichierImpression(&question);
  Imprimante.FichierPdf.clear();
  ListeRessourceCourante = 3;
  AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
  {
    ImprimerAuDialogue imprimer;
    ParametrerImpressionBulletins(13, DemandeDesEcrans());
  }
  FixerQuestionFichierImpression(nullptr);
  ASSERT_EQ(question.Posees.size(), 1u);
  EXPECT_EQ(question.Posees[0].second, u"Bulletins 2nde A - 1er trimestre.pdf"_s);
  EXPECT_TRUE(QFileInfo(question.Posees[0].first).isDir());
  EXPECT_EQ(InfoPdf(question.Reponse, u"Pages"_s), u"4"_s);
  EXPECT_FALSE(QFile::exists(Fichier));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Le document est enregistré dans le fichier :\n"_s + question.Reponse);
}

// A folder that does not exist: the message says so, the job is cancelled, the base and its
// unsaved changes stay, and the next print works.
TEST_F(BulletinsImprimes, UnDossierPdfAbsentDonneUnMessageEtLaBaseResteIntacte) {
  FichierKAL.FixerModifie(true);
  const uint32_t eleves = NombreEleves();
  const QString absent = Dossier.filePath(u"absent/bulletins.pdf"_s);
  Imprimante.FichierPdf = absent;
  {
    ImprimerAuDialogue imprimer;
    EXPECT_NO_THROW(ParametrerImpressionBulletins(13, DemandeDesEcrans()));
  }
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].contains(u"le dossier « "_s + Dossier.filePath(u"absent"_s) + u" » n'existe pas"_s))
      << Interaction.Messages[0].toStdString();
  EXPECT_FALSE(Imprimante.ImpressionEnCours);
  EXPECT_EQ(PatienterImp, nullptr);
  EXPECT_FALSE(QFile::exists(absent));
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(NombreEleves(), eleves);

  Interaction.Messages.clear();
  Imprimante.FichierPdf = Fichier;
  {
    ImprimerAuDialogue imprimer;
    ParametrerImpressionBulletins(13, DemandeDesEcrans());
  }
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"4"_s);
  FichierKAL.FixerModifie(false);
}

}  // namespace
