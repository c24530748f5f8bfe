/*
 * Shows the averages of the selected classes or groups, or of the chosen students, in up to four
 * slots of one panel: histogram, radar profile, gap blocks and yearly evolution.
 * RafraichirVueGraphesClasse has the figures calculated, settles which graphs are permitted, gives
 * the widgets their column counts and lays out the view. The widgets are handed callbacks rather
 * than figures: they ask for values by column and bar, partly through two caches that must be
 * dropped before a recalculation. The global slot list decides what is shown, and the graph
 * buttons change it without recalculating.
 */
#include "EcnAffResultatClasseGraphique.h"

#include "Dessin.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnGrapheCourbe.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnOptionGraphe.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffResultatClasseGraphique.h"
#include "KalAffService.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalNiveau.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QCursor>
#include <QPainter>

#include <algorithm>

// Slot list: the first NombreGraphesAffiches entries hold distinct graph numbers from 1 to 4 in
// display order, and the rest must be 0, because AjouterGraphe refuses to write into a slot that
// is not 0.
std::array<uint8_t, 4> GraphesAffiches = {0, 0, 0, 0};
uint8_t NombreGraphesAffiches = 0;
TFicheAffichageResultatClasseGraphique* FicheAffichageResultatClasseGraphique = nullptr;

namespace {

constexpr int32_t LargeursZone[4] = {400, 500, 600, 800};
constexpr TCouleur BleuGroupe = 0x00FF0000;
// Answer of the callbacks when a bar, axis or period has no average. It lies above the 0xFFF3
// limit tested in ConnecterEcart, so a student average with this value gives a zero block there.
constexpr uint16_t SansValeur = 0xFFFE;

// Mask of a graph number in the permission byte: graph 3 gives 1 << 3 = 8.
uint8_t Bit(uint8_t Genre) { return static_cast<uint8_t>(1u << Genre); }

// Both tests are needed: MasquerVueGraphesClasse resets the view number while the form may still
// await its deferred release, so a non-null form does not prove that the view is open.
bool Ouvert() { return VueResultatGroupeClasse == 2 && FicheAffichageResultatClasseGraphique != nullptr; }

// Any current list other than 4 counts as 3. NomRessource reads the group table for 4 and the
// class table for 3, so the selection and the names have to come from this same number.
uint8_t GenreListe() { return ListeRessourceCourante == 4 ? 4 : 3; }
const TypeTableauIndices& SelectionRessources() { return DescripteursListesRessources[GenreListe()].Selection; }

// The students of the pick list in their colour slots.
int NombreElevesChoisis() {
  // Slots are numbered from 1 and may hold 0 for a free colour, so Nombre is not the number of
  // students: slots 0, 52, 0, 61 give 2 here, and PremierEleveChoisi returns 52.
  int n = 0;
  for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i)
    if (SelectionOrdonneeEleves[i] != 0) ++n;
  return n;
}
uint32_t PremierEleveChoisi() {
  for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i)
    if (SelectionOrdonneeEleves[i] != 0) return SelectionOrdonneeEleves[i];
  return 0;
}
bool AvecEleves() { return NombreElevesChoisis() > 0; }

// The bars of a service entry: one per student entry when students are chosen, at least one, so
// that the bars linked to a distribution are always the bars made.
int BarresService(const TypeGrapheService& s) {
  // With students chosen, an entry holding 3 of them makes 3 bars and an entry holding none still
  // makes 1, which then has no value. Without students the single bar is the service mean.
  return AvecEleves() ? std::max<int>(1, static_cast<int>(s.Eleves.size())) : 1;
}

// The service entry and the student entry (or nil) of a bar of a histogram column.
struct Barre {
  // Null when the bar index lies beyond the last bar of the column.
  const ObjetGrapheClasse* Objet = nullptr;
  // Null with Objet set means either that no student is chosen or that the service entry holds
  // none, so callers test AvecEleves() to tell the two apart.
  const TypeGrapheEleve* Eleve = nullptr;
};
// Entries of the last column asked for. The callbacks query one bar at a time, so keeping one
// column avoids rebuilding the list for each bar.
std::vector<ObjetGrapheClasse> ObjetsCache;
int ColonneCache = -1;
const std::vector<ObjetGrapheClasse>& Objets(int Colonne) {
  if (Colonne != ColonneCache) {
    ObjetsCache.clear();
    for (int o = 0, n = NombreObjetsColonneGraphe(Colonne); o < n; ++o) ObjetsCache.push_back(ObjetColonneGraphe(Colonne, o));
    ColonneCache = Colonne;
  }
  return ObjetsCache;
}
// Has to run whenever the calculated graphs change: the entries hold pointers to them, and an
// unchanged column number would otherwise keep serving the old list.
void OublierObjets() {
  ObjetsCache.clear();
  ColonneCache = -1;
}
// The pointer aims into the one-column cache, so it holds until another column is asked for or
// OublierObjets runs.
const ObjetGrapheClasse* Objet(int Colonne, int o) {
  const std::vector<ObjetGrapheClasse>& v = Objets(Colonne);
  return o >= 0 && o < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(o)] : nullptr;
}
Barre BarreColonne(int Colonne, int b) {
  // Turns a bar index counted over the whole column into a service and a student by subtracting
  // the bars of each service passed. With services of 2 and 3 bars, bar 3 leaves 3 - 2 = 1, the
  // second student of the second service.
  for (const ObjetGrapheClasse& x : Objets(Colonne)) {
    const int n = BarresService(*x.Service);
    if (b < n) return {&x, AvecEleves() && b < static_cast<int>(x.Service->Eleves.size()) ? &x.Service->Eleves[static_cast<std::size_t>(b)] : nullptr};
    b -= n;
  }
  return {};
}

// Flat list shared by the gap blocks and the profile: block column i and radar axis i are the same
// service entry. RafraichirObjetsGraphes fills it, and it is emptied before a recalculation.
std::vector<ObjetGrapheClasse> EcartsCache;
const ObjetGrapheClasse* Ecart(int Colonne) {
  return Colonne >= 0 && Colonne < static_cast<int>(EcartsCache.size()) ? &EcartsCache[static_cast<std::size_t>(Colonne)] : nullptr;
}
bool EstGroupe(const ObjetGrapheClasse* x) { return x != nullptr && x->Ressource->PositionGroupe != 0; }
uint16_t Valeur(ValeurNote v) { return static_cast<uint16_t>(v); }
// The high byte holds whole points and the low byte hundredths: 0x0C32 is 12 and 50, so 12.5. The
// packed values must pass through here before being subtracted, since the low byte does not run up
// to 255.
double Points(ValeurNote v) { return static_cast<uint16_t>(v) / 256 + static_cast<uint16_t>(v) % 256 / 100.0; }

// With students the first student's average, else the service mean.
uint16_t ValeurPrincipale(const ObjetGrapheClasse* x) {
  // An entry without students has no value here, rather than falling back on the service mean,
  // which would pass for the student's own average.
  if (x == nullptr) return SansValeur;
  if (AvecEleves()) return x->Service->Eleves.empty() ? SansValeur : Valeur(x->Service->Eleves.front().Moyenne);
  return Valeur(x->Service->Histogramme.Moyenne);
}

QString MessageVide(QObject*) {
  return Traduire("EcnAffResultatProfesseurGraphiqueAucuneNote", "Aucune note saisie pour la période sélectionnée");
}

// Wires the histogram. Callbacks given a bar index b go through BarreColonne, those given a
// service index o go through Objet, and an index out of range gets a neutral answer: no value,
// white, an empty text or 0.
void ConnecterHistogramme(TVekGrapheBarre* g) {
  g->SurInitialiserObjetFils = [](QObject*, int c) {
    TypeDecompteObjets d;
    for (const ObjetGrapheClasse& x : Objets(c)) d.NombreObjetsNote += BarresService(*x.Service);
    // The note objects are the bars and the multi-note objects are the services. The bar total has
    // to equal the sum of what SurNObjetNoteLie returns, which is why both use BarresService.
    d.NombreObjetsMultiNote = static_cast<int32_t>(Objets(c).size());
    return d;
  };
  g->SurNObjetNoteLie = [](QObject*, int c, int o) {
    const ObjetGrapheClasse* x = Objet(c, o);
    return x != nullptr ? BarresService(*x->Service) : 0;
  };
  g->SurValeurEleveColonne = [](QObject*, int c, int b) {
    const Barre r = BarreColonne(c, b);
    if (r.Objet == nullptr) return SansValeur;
    // Once students are chosen, a service without any of them gives no value instead of its mean.
    if (AvecEleves()) return r.Eleve != nullptr ? Valeur(r.Eleve->Moyenne) : SansValeur;
    return Valeur(r.Objet->Service->Histogramme.Moyenne);
  };
  g->SurNomEleve = [](QObject*, int c, int b) {
    const Barre r = BarreColonne(c, b);
    if (r.Objet == nullptr) return QString();
    return AvecEleves() ? (r.Eleve != nullptr ? r.Eleve->Nom : QString()) : r.Objet->Ressource->Nom;
  };
  g->SurCouleurObjet = [](QObject*, int c, int b) {
    const Barre r = BarreColonne(c, b);
    if (r.Objet == nullptr) return clWhite;
    return AvecEleves() ? (r.Eleve != nullptr ? r.Eleve->Couleur : clWhite) : r.Objet->Ressource->Couleur;
  };
  g->SurMoyenneClasse = [](QObject*, int c, int o) {
    const ObjetGrapheClasse* x = Objet(c, o);
    return x != nullptr ? Valeur(x->Service->Histogramme.Moyenne) : SansValeur;
  };
  g->SurNombreValeurs = [](QObject*, int c, int o, int i) {
    const ObjetGrapheClasse* x = Objet(c, o);
    // The distribution is read with the widget's own index i, so the bound check covers both a
    // missing entry and an index past the stored counts.
    if (x == nullptr || i < 0 || i >= static_cast<int>(x->Service->Histogramme.Valeurs.size())) return uint16_t{0};
    return x->Service->Histogramme.Valeurs[static_cast<std::size_t>(i)];
  };
  g->SurValeurHaute = [](QObject*, int c, int o) {
    const ObjetGrapheClasse* x = Objet(c, o);
    return x != nullptr ? static_cast<uint16_t>(x->Service->Histogramme.PointHaut) : uint16_t{0};
  };
  g->SurValeurBasse = [](QObject*, int c, int o) {
    const ObjetGrapheClasse* x = Objet(c, o);
    return x != nullptr ? static_cast<uint16_t>(x->Service->Histogramme.PointBas) : uint16_t{0};
  };
  g->SurMaxValeursIdentiques = [](QObject*, int c, int o) {
    const ObjetGrapheClasse* x = Objet(c, o);
    return x != nullptr ? static_cast<int>(x->Service->Histogramme.MaxValeurs) : 0;
  };
  g->SurTitreColSup = [](QObject*, int c, int o) {
    const ObjetGrapheClasse* x = Objet(c, o);
    return x != nullptr ? x->Matiere->Texte : QString();
  };
  // Group entries are written in blue and class entries in black; the same rule serves the upper
  // label and the distribution caption, so both stay in step.
  auto bleu = [](QObject*, int c, int o) { return EstGroupe(Objet(c, o)) ? BleuGroupe : clBlack; };
  g->SurCouleurFontLabelSup = bleu;
  g->SurCouleurLibelleObjetMultinote = bleu;
  g->SurLibelleObjetMultinote = [](QObject*, int c, int o) {
    const ObjetGrapheClasse* x = Objet(c, o);
    return EstGroupe(x) ? x->Ressource->Nom : QString();
  };
  g->SurTitreColInf = [](QObject*, int c, int) {
    const std::vector<const TypeGrapheMatiere*> v = ColonnesGrapheClasse();
    return c >= 0 && c < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(c)]->Nom : QString();
  };
  g->SurCouleurTitreInf = [](QObject*, int c, int) {
    const std::vector<const TypeGrapheMatiere*> v = ColonnesGrapheClasse();
    return c >= 0 && c < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(c)]->Couleur : clWhite;
  };
  g->SurDebutZoneFoncee = [](QObject*, int c) {
    const std::vector<const TypeGrapheMatiere*> v = ColonnesGrapheClasse();
    // A level number of 0 means that the column has no level, so no start is given for the dark
    // zone instead of reading its average.
    if (c < 0 || c >= static_cast<int>(v.size()) || v[static_cast<std::size_t>(c)]->Niveau.Niveau == 0) return SansValeur;
    return Valeur(v[static_cast<std::size_t>(c)]->Niveau.Moyenne);
  };
  g->SurLibelleZoneFoncee = [](QObject*, int c) {
    const std::vector<const TypeGrapheMatiere*> v = ColonnesGrapheClasse();
    return c >= 0 && c < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(c)]->Niveau.Nom : QString();
  };
  // Rows count downwards from the top: row 0 is labelled 20 and row 19 is labelled 1, which fits
  // the 20 rows set in ReglerBarre.
  g->SurTitreLigne = [](QObject*, int r) { return QString::number(20 - r); };
  g->SurMessageGrapheVide = MessageVide;
}

// Wires the gap blocks. With students the gap is the first student's average minus the service
// mean; without, it is the service mean minus the level average. A positive block is therefore
// above the reference.
void ConnecterEcart(TVekGrapheBloc* g) {
  g->SurValeurBloc = [](QObject*, int c) {
    const ObjetGrapheClasse* x = Ecart(c);
    if (x == nullptr) return 0.0;
    const ValeurNote moyenne = x->Service->Histogramme.Moyenne;
    if (AvecEleves()) {
      // Averages from 0xFFF3 up are markers, not grades, and converting them would give a huge
      // gap; the block stays at 0. For real values, 14 against 12.5 gives 1.5.
      if (x->Service->Eleves.empty() || Valeur(x->Service->Eleves.front().Moyenne) >= 0xFFF3) return 0.0;
      return Points(x->Service->Eleves.front().Moyenne) - Points(moyenne);
    }
    if (x->Graphe->Niveau.Niveau == 0 || Valeur(x->Graphe->Niveau.Moyenne) >= 0xFFF3) return 0.0;
    return Points(moyenne) - Points(x->Graphe->Niveau.Moyenne);
  };
  g->SurCouleurBloc = [](QObject*, int c) {
    const ObjetGrapheClasse* x = Ecart(c);
    return x != nullptr ? x->Graphe->Couleur : clWhite;
  };
  g->SurTitreColSup = [](QObject*, int c, int) {
    const ObjetGrapheClasse* x = Ecart(c);
    return x != nullptr ? x->Matiere->TexteCourt : QString();
  };
  g->SurCouleurFontLabelSup = [](QObject*, int c, int) { return EstGroupe(Ecart(c)) ? BleuGroupe : clBlack; };
  // The labels are symmetric around the middle row: with 10 rows, row 0 is +5, row 5 is 0 and row
  // 9 is -4. The row count is read at each call because RafraichirObjetsGraphes changes it with
  // the largest gap.
  g->SurTitreLigne = [g](QObject*, int r) {
    const int h = g->NombreLignes() / 2;
    if (r < h) return QStringLiteral("+") + QString::number(h - r);
    if (r > h) return QStringLiteral("-") + QString::number(r - h);
    return QStringLiteral("0");
  };
  g->SurMessageGrapheVide = MessageVide;
}

// Wires the radar, where the last argument is the axis number and indexes the same list as the gap
// columns. The student line and the class line are both read from that entry; without students the
// two are equal.
void ConnecterProfil(TVekGrapheSecteur* g) {
  g->SurValeurEleve = [](QObject*, int, int, uint32_t a) { return ValeurPrincipale(Ecart(static_cast<int>(a))); };
  g->SurValeurClasse = [](QObject*, int, int, uint32_t a) {
    const ObjetGrapheClasse* x = Ecart(static_cast<int>(a));
    return x != nullptr ? Valeur(x->Service->Histogramme.Moyenne) : SansValeur;
  };
  g->SurLibelleAxe = [](QObject*, int, int, uint32_t a) {
    const ObjetGrapheClasse* x = Ecart(static_cast<int>(a));
    return x != nullptr ? x->Matiere->Texte : QString();
  };
  g->SurCouleurAxe = [](QObject*, int, int, uint32_t a) {
    const ObjetGrapheClasse* x = Ecart(static_cast<int>(a));
    return x != nullptr ? x->Graphe->Couleur : clWhite;
  };
  g->SurCouleurFontAxe = [](QObject*, int, int, uint32_t a) { return EstGroupe(Ecart(static_cast<int>(a))) ? BleuGroupe : clBlack; };
  g->SurMessageGrapheVide = MessageVide;
}

const TypeGrapheEvolution* ColonneEvolution(int c) {
  const std::vector<const TypeGrapheEvolution*> v = ColonnesGrapheEvolution();
  return c >= 0 && c < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(c)] : nullptr;
}
// Finds the period behind a bar counted over the whole column, each service taking one bar per
// marking period. With 3 periods, bar 4 is service 4 / 3 = 1 and period 4 % 3 = 1, both counted
// from 0. The test on n also prevents a division by zero.
const TypeMoyennePeriode* PeriodeEvolution(int c, int o) {
  const TypeGrapheEvolution* m = ColonneEvolution(c);
  const int n = NombrePeriodesNotation();
  if (m == nullptr || n == 0 || o < 0) return nullptr;
  const auto s = static_cast<std::size_t>(o / n), p = static_cast<std::size_t>(o % n);
  // A service may hold fewer periods than the marking periods counted; its missing bars then have
  // no value instead of shifting the bars that follow.
  if (s >= m->Services.size() || p >= m->Services[s].Periodes.size()) return nullptr;
  return &m->Services[s].Periodes[p];
}

// Wires the evolution graph, which uses the same widget class as the histogram but has one bar per
// period, titled by the period and coloured by the subject column.
void ConnecterEvolution(TVekGrapheBarre* g) {
  g->SurInitialiserObjetFils = [](QObject*, int c) {
    const TypeGrapheEvolution* m = ColonneEvolution(c);
    const auto n = m != nullptr ? static_cast<int32_t>(m->Services.size()) : 0;
    // Two services over 3 periods give 6 bars in 2 groups. SurNObjetNoteLie must keep returning
    // the same period count, or the groups would not cover the bars.
    return TypeDecompteObjets{n * NombrePeriodesNotation(), n};
  };
  g->SurNObjetNoteLie = [](QObject*, int, int) { return NombrePeriodesNotation(); };
  g->SurValeurEleveColonne = [](QObject*, int c, int o) {
    const TypeMoyennePeriode* p = PeriodeEvolution(c, o);
    return p != nullptr ? Valeur(p->Moyenne) : SansValeur;
  };
  g->SurNomEleve = [](QObject*, int c, int o) {
    const TypeMoyennePeriode* p = PeriodeEvolution(c, o);
    return p != nullptr ? p->Titre : QString();
  };
  g->SurCouleurObjet = [](QObject*, int c, int) {
    const TypeGrapheEvolution* m = ColonneEvolution(c);
    return m != nullptr ? m->Couleur : clWhite;
  };
  g->SurCouleurTitreInf = [](QObject*, int c, int) {
    const TypeGrapheEvolution* m = ColonneEvolution(c);
    return m != nullptr ? m->Couleur : clWhite;
  };
  g->SurTitreColInf = [](QObject*, int c, int) {
    const TypeGrapheEvolution* m = ColonneEvolution(c);
    return m != nullptr ? m->Nom : QString();
  };
  g->SurTitreColSup = [](QObject*, int c, int i) {
    const TypeGrapheEvolution* m = ColonneEvolution(c);
    return m != nullptr && i >= 0 && i < static_cast<int>(m->Services.size()) ? m->Services[static_cast<std::size_t>(i)].Libelle
                                                                              : QString();
  };
  // The evolution has no distribution and no class mean; RafraichirObjetsGraphes also switches
  // these options off, and the callbacks answer 0.
  auto zero = [](QObject*, int, int) { return uint16_t{0}; };
  g->SurValeurHaute = zero;
  g->SurValeurBasse = zero;
  g->SurMoyenneClasse = zero;
  g->SurNombreValeurs = [](QObject*, int, int, int) { return uint16_t{0}; };
  g->SurMaxValeursIdentiques = [](QObject*, int, int) { return 0; };
  g->SurTitreLigne = [](QObject*, int r) { return QString::number(20 - r); };
  g->SurMessageGrapheVide = MessageVide;
}

// Settings common to the histogram and the evolution graph.
void ReglerBarre(TVekGrapheBarre* g) {
  g->SetMargeGauche(20);
  g->SetMargeBasse(30);
  g->SetLargeurColonneDefaut(50);
  g->SetMinLargeurColonne(50);
  g->SetMaxColonnesVisibles(12);
  // Must stay at 20 as long as the SurTitreLigne callbacks compute 20 - r: with more rows the
  // labels would go below 1.
  g->SetNombreLignes(20);
  g->SetLignesVisibles(20);
  g->SetDblLabelColonne(true);
  g->CouleurZoneFoncee = 0x006B6B6B;
  g->CouleurValeurFond = clBlack;
  g->CouleurInfoMultiNote = clAqua;
  g->CouleurFondMultiNote = clWhite;
  g->CouleurObjetMoyenne = clRed;
  g->CouleurLibelleFond = clWhite;
}

// The glyphs: bars, a radar, blocks, a rising line, "+" and "-".
QImage Glyphe(int Genre) {
  // Numbers 5 and 6 are the small plus and minus signs, drawn on 10 pixels; the four graph glyphs
  // take 16.
  const int t = Genre >= 5 ? 10 : 16;
  QImage image(t, t, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  switch (Genre) {
    case GenreHistogramme:
      return GlypheVueResultat(2);
    case GenreProfil:
      p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 7), QPoint(12, 14), QPoint(4, 14), QPoint(1, 7)}));
      p.drawLine(8, 1, 8, 8);
      break;
    case GenreEcart:
      p.fillRect(2, 3, 4, 5, QColor(0, 0, 200));
      p.fillRect(9, 8, 4, 5, QColor(200, 0, 0));
      p.drawLine(0, 8, 15, 8);
      break;
    case GenreEvolution:
      p.drawPolyline(QPolygon({QPoint(1, 13), QPoint(5, 8), QPoint(10, 10), QPoint(15, 2)}));
      break;
    // The plus is the vertical stroke here and the horizontal one below, hence the fall through;
    // any other number gets the minus.
    case 5:
      p.drawLine(5, 1, 5, 9);
      [[fallthrough]];
    default:
      p.drawLine(1, 5, 9, 5);
  }
  return image;
}

}  // namespace

bool GrapheAffiche(uint8_t Genre) {
  // The search covers the used slots alone, so the zeros that pad the array are not taken for a
  // shown graph.
  return std::find(GraphesAffiches.begin(), GraphesAffiches.begin() + NombreGraphesAffiches, Genre) !=
         GraphesAffiches.begin() + NombreGraphesAffiches;
}

// Replaces the whole list and clears the other slots, which keeps the zero padding that
// AjouterGraphe relies on. The number is not checked here.
void AfficherGrapheSeul(uint8_t Genre) {
  GraphesAffiches = {Genre, 0, 0, 0};
  NombreGraphesAffiches = 1;
}

bool AjouterGraphe(uint8_t Genre) {
  // The count is tested before the slot is read, since with four graphs shown the index would be
  // past the array. Refusing a graph already shown keeps the numbers distinct, so RetirerGraphe
  // can lower the count by exactly one.
  if (Genre < 1 || Genre > 4 || GrapheAffiche(Genre) || NombreGraphesAffiches >= 4 || GraphesAffiches[NombreGraphesAffiches] != 0)
    return false;
  GraphesAffiches[NombreGraphesAffiches++] = Genre;
  return true;
}

bool RetirerGraphe(uint8_t Genre) {
  if (!GrapheAffiche(Genre)) return false;
  // Later graphs move up one slot in the same order and the freed end is zeroed: 1, 3, 4, 0
  // without 3 becomes 1, 4, 0, 0 with a count of 2.
  auto fin = std::remove(GraphesAffiches.begin(), GraphesAffiches.begin() + NombreGraphesAffiches, Genre);
  std::fill(fin, GraphesAffiches.end(), uint8_t{0});
  --NombreGraphesAffiches;
  return true;
}

// Returns the permitted graphs as a mask built with Bit. The histogram is in it in every case, and
// it is the sole answer for several resources or several students.
uint8_t GraphesPermis(const ContexteBoutonsGraphes& c) {
  uint8_t b = Bit(GenreHistogramme);
  if (c.Ressources > 1 || c.Eleves > 1) return b;
  // Professor 0 stands for a user not restricted to a teacher's rights. A teacher needs to be main
  // teacher for the profile, and for the gap also needs a student chosen.
  if (c.Professeur == 0 || c.ProfPrincipal) b |= Bit(GenreProfil);
  if (c.Professeur == 0 || (c.ProfPrincipal && c.Eleves > 0)) b |= Bit(GenreEcart);
  // More than one student has already returned above, so the evolution needs exactly one, with
  // notation 1 or 2. A teacher who is not main teacher then gets the histogram and the evolution.
  if (c.Eleves > 0 && (c.Notation == 1 || c.Notation == 2)) b |= Bit(GenreEvolution);
  return b;
}

// Brings the slot list in line with the permissions and returns the mask, so that
// AjusterBoutonsGraphes enables the buttons from the same decision.
uint8_t AjusterGraphesAffiches(const ContexteBoutonsGraphes& c) {
  if (c.Ressources > 1 || c.Eleves > 1) {
    AfficherGrapheSeul(GenreHistogramme);
    return Bit(GenreHistogramme);
  }
  // With a resource selected and all slots free, the histogram is the default. With nothing
  // selected an empty list stays empty.
  if (c.Ressources > 0 && NombreGraphesAffiches == 0) AfficherGrapheSeul(GenreHistogramme);
  const uint8_t permis = GraphesPermis(c);
  // The loop starts after the histogram because its bit is set in every mask.
  for (uint8_t g = GenreProfil; g <= GenreEvolution; ++g)
    if ((permis & Bit(g)) == 0) RetirerGraphe(g);
  return permis;
}

QString TitreGraphesClasse(const ContexteTitreGraphes& c) {
  // 0 when no graph or several are shown, which leads both switches below to their general title.
  const uint8_t seul = NombreGraphesAffiches == 1 ? GraphesAffiches[0] : 0;
  // The cases are tested by priority: several students, then one student, then the resources. A
  // chosen student thus names the title whatever the number of classes.
  if (c.Eleves > 1) return Traduire("EcnAffResultatClasseGraphiqueMoyenneSelection", "Moyennes comparées des élèves sélectionnés");
  if (c.Eleves == 1) {
    switch (seul) {
      case GenreHistogramme:
        return Traduire("EcnAffResultatClasseGraphiqueHistogrammeEleve", "Histogramme des moyennes de ") + c.Eleve;
      case GenreProfil:
        return Traduire("EcnAffResultatClasseGraphiqueProfilEleve", "Profil de ") + c.Eleve;
      case GenreEcart:
        return Traduire("EcnAffResultatClasseGraphiqueEcartMoyennesEleve", "Ecart des moyennes : ") + c.Eleve + QStringLiteral(" / ") +
               c.Ressource;
      case GenreEvolution:
        return Traduire("EcnAffResultatClasseGraphiqueEvolutionEleve", "Evolution annuelle de : ") + c.Eleve;
      default:
        return Traduire("EcnAffResultatClasseGraphesDe", "Graphes de ") + c.Eleve;
    }
  }
  if (c.Ressources == 0) return Traduire("EcnAffResultatClasseGraphiqueSelectionnerClasse", "Sélectionnez une classe");
  if (c.Ressources > 1)
    return Traduire("EcnAffResultatClasseGraphiqueMoyenneComparee", "Moyennes comparées des classes sélectionnées");
  switch (seul) {
    case GenreHistogramme:
      return Traduire("EcnAffResultatClasseGraphiqueHistogrammeClasse", "Histogramme des moyennes : ") + c.Ressource;
    case GenreProfil:
      return Traduire("EcnAffResultatClasseGraphiqueProfilClasse", "Profil de la classe ") + c.Ressource;
    case GenreEcart:
      return Traduire("EcnAffResultatClasseGraphiqueEcartMoyennes", "Ecart avec la moyenne du niveau : ") + c.Ressource +
             QStringLiteral(" / niveau ") + c.Niveau;
    case GenreEvolution:
      return Traduire("EcnAffResultatClasseGraphiqueEvolutionClasse", "Evolution de la classe : ") + c.Ressource;
    default:
      return Traduire("EcnAffResultatClasseGraphiqueMoyenneClasse", "Graphes des moyennes de la classe") + QLatin1Char(' ') +
             c.Ressource;
  }
}

// Builds the panel, the four slots, the graphs and the buttons. The visible part is the inner
// panel, which AfficherVueGraphesClasse moves into the host; it stays hidden until then.
TFicheAffichageResultatClasseGraphique::TFicheAffichageResultatClasseGraphique(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatClasseGraphique"));
  PanelAffichageResultatClasseGraphique = new TVekPanel(this);
  TVekPanel* fond = PanelAffichageResultatClasseGraphique;
  fond->setObjectName(QStringLiteral("PanelAffichageResultatClasseGraphique"));
  fond->SetBevelOuter(bvNone);
  fond->SetColor(clSilver);
  // A resize of the panel runs Disposer, which resizes the graph area, which in turn lays out the
  // slots.
  fond->OnPreResize = [this](TVekCustomPanel*) { Disposer(); };
  fond->hide();
  PanelTitreMoyenne = new TVekPanel(fond);
  PanelTitreMoyenne->setObjectName(QStringLiteral("PanelTitreMoyenne"));
  PanelTitreMoyenne->SetColor(clWhite);
  LabelTitre = new QLabel(PanelTitreMoyenne);
  LabelTitre->setObjectName(QStringLiteral("LabelTitre"));
  LabelTitre->setAlignment(Qt::AlignCenter);
  LabelTitre->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  LabelTitre->setAutoFillBackground(true);
  LabelTitre->setStyleSheet(QStringLiteral("background: white;"));
  BtnParam = new TVekSpeedButton(PanelTitreMoyenne);
  BtnParam->setObjectName(QStringLiteral("BtnParam"));
  BtnParam->SetFlat(true);
  BtnParam->SetCaption(QStringLiteral("..."));
  BtnParam->setToolTip(Traduire("EcnAffResultatBtnParametre", "Paramètres"));
  BtnParam->resize(25, 25);
  BtnParam->OnClick = [this](TVekSpeedButton*) {
    OuvrirOptionsGraphe();
    BtnParam->SetDown(false);
  };
  PanelFondGraphe = new TVekPanel(fond);
  PanelFondGraphe->setObjectName(QStringLiteral("PanelFondGraphe"));
  PanelFondGraphe->SetBevelOuter(bvNone);
  PanelFondGraphe->SetColor(clSilver);
  PanelFondGraphe->OnPostResize = [this](TVekCustomPanel*) { PanelFondGrapheResize(); };
  for (std::size_t i = 0; i < 4; ++i) {
    auto* p = new TGraphicPanel(PanelFondGraphe);
    p->setObjectName(QStringLiteral("PanelGraphe%1").arg(i + 1));
    p->SetBevelOuter(bvNone);
    p->SetColor(clSilver);
    p->hide();
    PanelsGraphe[i] = p;
  }
  // The gradient belongs to the first slot, not to the histogram: whichever graph is placed there
  // gets it as background.
  PanelsGraphe[0]->OnPaint = [](TGraphicPanel* Sender, QPainter& p) { DessinerDegrade(p, Sender->rect(), clWhite, 8421504); };
  // The parents given to the graphs here are provisional; AfficherGraphesClasse moves each shown
  // graph to the panel of its slot.
  GrapheBarre = new TVekGrapheBarre(PanelsGraphe[0]);
  GrapheBarre->setObjectName(QStringLiteral("GrapheBarre"));
  ReglerBarre(GrapheBarre);
  ConnecterHistogramme(GrapheBarre);
  GrapheEvolution = new TVekGrapheBarre(PanelsGraphe[3]);
  GrapheEvolution->setObjectName(QStringLiteral("GrapheEvolution"));
  ReglerBarre(GrapheEvolution);
  ConnecterEvolution(GrapheEvolution);
  GrapheSecteur = new TVekGrapheSecteur(PanelsGraphe[1]);
  GrapheSecteur->setObjectName(QStringLiteral("GrapheSecteur"));
  GrapheSecteur->SetMargeGauche(0);
  GrapheSecteur->SetMargeBasse(0);
  GrapheSecteur->SetNombreColonnes(1);
  GrapheSecteur->SetNombreLignes(1);
  GrapheSecteur->hide();
  ConnecterProfil(GrapheSecteur);
  GrapheBloc = new TVekGrapheBloc(PanelsGraphe[2]);
  GrapheBloc->setObjectName(QStringLiteral("GrapheBloc"));
  GrapheBloc->SetMargeGauche(20);
  GrapheBloc->SetMargeBasse(30);
  GrapheBloc->SetLargeurColonneDefaut(50);
  GrapheBloc->SetMinLargeurColonne(50);
  GrapheBloc->SetMaxColonnesVisibles(10);
  GrapheBloc->SetNombreLignes(20);
  GrapheBloc->hide();
  ConnecterEcart(GrapheBloc);
  // Double-clicks open the curves of the service entry under the mouse.
  GrapheBarre->OnDblClickObjet = [](QObject*, int c, int b) {
    const Barre r = BarreColonne(c, b);
    if (r.Objet != nullptr) AfficherCourbesService(*r.Objet);
  };
  GrapheBloc->OnDblClickObjet = [](QObject*, int c, int) {
    if (const ObjetGrapheClasse* x = Ecart(c)) AfficherCourbesService(*x);
  };
  // This event brings no axis number, so the mouse position is converted to the coordinates of the
  // drawing surface and the sector looked up from it. An index outside the list opens nothing.
  GrapheSecteur->OnDblClick = [this](QObject*) {
    const int a = GrapheSecteur->SecteurEnPoint(GrapheSecteur->Surface()->mapFromGlobal(QCursor::pos()));
    if (const ObjetGrapheClasse* x = Ecart(a)) AfficherCourbesService(*x);
  };
  GrapheEvolution->OnDblClickObjet = [](QObject*, int c, int b) {
    const TypeGrapheEvolution* m = ColonneEvolution(c);
    const int n = NombrePeriodesNotation();
    // Dividing the bar by the period count gives the service, as in PeriodeEvolution, so every
    // period bar of a service opens the same curves.
    if (m == nullptr || n == 0 || b < 0 || b / n >= static_cast<int>(m->Services.size())) return;
    AfficherCourbesEleve(PremierEleveChoisi(), m->Services[static_cast<std::size_t>(b / n)].ServiceRacine, m->Couleur);
  };
  // Client alignment lets AlignerControles fill a slot with its graph when PanelFondGrapheResize
  // changes the slot's size.
  for (QWidget* g : {static_cast<QWidget*>(GrapheBarre), static_cast<QWidget*>(GrapheSecteur),
                     static_cast<QWidget*>(GrapheBloc), static_cast<QWidget*>(GrapheEvolution)})
    FixerAlign(g, alClient);

  struct Bouton {
    const char *Nom, *Plus, *Moins, *Cle, *Aide, *ClePlus, *AidePlus, *CleMoins, *AideMoins;
  };
  const Bouton boutons[4] = {
      {"BtnGrapheBarre", "BtnPlusBarre", "BtnMoinsBarre", "EcnAffResultatClasseGrapheBtnBarreHint", "Histogramme des moyennes",
       "EcnAffResultatClasseGrapheBtnPlusBarreHint", "Ajouter l'histogramme des moyennes",
       "EcnAffResultatClasseGrapheBtnMoinsBarreHint", "Enlever l'histogramme des moyennes"},
      {"BtnGrapheAraignee", "BtnPlusAraignee", "BtnMoinsAraignee", "EcnAffResultatClasseGrapheBtnAraigneeHint", "Profil",
       "EcnAffResultatClasseGrapheBtnPlusAraigneeHint", "Ajouter le profil", "EcnAffResultatClasseGrapheBtnMoinsAraigneeHint",
       "Enlever le profil"},
      {"BtnGrapheBloc", "BtnPlusBloc", "BtnMoinsBloc", "EcnAffResultatClasseGrapheBtnBlocHint", "Ecart des moyennes",
       "EcnAffResultatClasseGrapheBtnPlusBlocHint", "Ajouter écart des moyennes", "EcnAffResultatClasseGrapheBtnMoinsBlocHint",
       "Enlever écart des moyennes"},
      {"BtnGrapheEvolution", "BtnPlusEvolution", "BtnMoinsEvolution", "EcnAffResultatClasseGrapheBtnEvolutionHint",
       "Evolution annuelle", "EcnAffResultatClasseGrapheBtnPlusEvolutionHint", "Ajouter l'évolution annuelle",
       "EcnAffResultatClasseGrapheBtnMoinsEvolutionHint", "Enlever l'évolution annuelle"},
  };
  // First group number of each button trio; the plus and minus take the next two. This gives 20 to
  // 22, 26 to 28, 23 to 25 and 29 to 31, so no two buttons share a group and pressing one does not
  // raise another.
  const int groupes[4] = {20, 26, 23, 29};
  auto creer = [this](const char* Nom, int Genre, int Groupe, const char* Cle, const char* Aide, int NumeroGlyphe, int Taille) {
    auto* b = new TVekSpeedButton(PanelTitreMoyenne);
    b->setObjectName(QLatin1String(Nom));
    // The graph number travels with the button; the three click handlers read it back, and it must
    // stay the array index plus 1.
    b->setProperty("Tag", Genre);
    b->SetGlyph(Glyphe(NumeroGlyphe));
    b->setToolTip(Traduire(Cle, Aide));
    b->SetFlat(true);
    b->SetGroupIndex(Groupe);
    b->SetAllowAllUp(true);
    b->resize(Taille, Taille);
    return b;
  };
  for (int k = 0; k < 4; ++k) {
    const Bouton& b = boutons[k];
    const auto i = static_cast<std::size_t>(k);
    BtnGraphes[i] = creer(b.Nom, k + 1, groupes[k], b.Cle, b.Aide, k + 1, 25);
    BtnPlus[i] = creer(b.Plus, k + 1, groupes[k] + 1, b.ClePlus, b.AidePlus, 5, 12);
    BtnMoins[i] = creer(b.Moins, k + 1, groupes[k] + 2, b.CleMoins, b.AideMoins, 6, 12);
    BtnGraphes[i]->OnClick = [this](TVekSpeedButton* s) { BtnGrapheClick(s); };
    BtnPlus[i]->OnClick = [this](TVekSpeedButton* s) { BtnPlusClick(s); };
    BtnMoins[i]->OnClick = [this](TVekSpeedButton* s) { BtnMoinsClick(s); };
  }
  // A teacher sees the profile and the gap only as a main teacher.
  const bool tous = ProfesseurCourant == 0 || EstProfesseurPrincipal;
  for (std::size_t i : {std::size_t{1}, std::size_t{2}}) {
    BtnGraphes[i]->setVisible(tous);
    BtnPlus[i]->setVisible(tous);
    BtnMoins[i]->setVisible(tous);
  }
}

// Gives the widget of a graph number, or null outside the known graphs. AfficherGraphesClasse uses
// the result without a test because it asks for known graphs alone.
QWidget* TFicheAffichageResultatClasseGraphique::Graphe(uint8_t Genre) const {
  switch (Genre) {
    case GenreHistogramme:
      return GrapheBarre;
    case GenreProfil:
      return GrapheSecteur;
    case GenreEcart:
      return GrapheBloc;
    case GenreEvolution:
      return GrapheEvolution;
    default:
      return nullptr;
  }
}

void TFicheAffichageResultatClasseGraphique::Disposer() {
  const int w = PanelAffichageResultatClasseGraphique->width(), h = PanelAffichageResultatClasseGraphique->height();
  PanelTitreMoyenne->setGeometry(0, 0, std::max(0, w - 5), 25);
  PanelFondGraphe->setGeometry(0, 30, std::max(0, w - 5), std::max(0, h - 30));
  // isHidden reports the button's own flag. isVisible would also be false while the panel itself
  // is hidden, as it is when AfficherVueGraphesClasse calls this before showing it.
  const bool tous = !BtnGraphes[1]->isHidden();
  auto placer = [this](std::size_t i, int x) {
    // A trio is a 25 pixel button with the 12 pixel plus and minus stacked on its right at heights
    // 0 and 13. It is 37 wide, so the step of 42 leaves a gap of 5.
    BtnGraphes[i]->move(x, 0);
    BtnPlus[i]->move(x + 25, 0);
    BtnMoins[i]->move(x + 25, 13);
  };
  placer(0, 0);
  int fin = 42;
  if (tous) {
    placer(1, 42);
    placer(2, 84);
    placer(3, 126);
    fin = 126;
  } else {
    // Without the profile and the gap, the evolution moves up to second place, so no hole is left.
    placer(3, 42);
  }
  const int wt = PanelTitreMoyenne->width();
  BtnParam->move(std::max(0, wt - BtnParam->width() - 5), 0);
  const int gauche = fin + 5;
  LabelTitre->setGeometry(gauche, 0, std::max(0, BtnParam->x() - 5 - gauche), 25);
  // Called directly as well, because setGeometry with an unchanged size triggers no resize, while
  // the number of shown graphs may have changed.
  PanelFondGrapheResize();
}

// Divides the area by the number of shown graphs: the whole area for one, two rows for two, one
// wide above two halves for three, a two by two grid for four. Zones belong to slots, not to kinds
// of graph.
void TFicheAffichageResultatClasseGraphique::PanelFondGrapheResize() {
  const int w = PanelFondGraphe->width(), h = PanelFondGraphe->height();
  // The second half takes the remainder: a height of 301 gives rows of 150 and 151, so the slots
  // cover the area without a gap.
  const int w2 = w / 2, h2 = h / 2;
  std::array<QRect, 4> zones{};
  switch (NombreGraphesAffiches) {
    case 1:
      zones[0] = QRect(0, 0, w, h);
      break;
    case 2:
      zones[0] = QRect(0, 0, w, h2);
      zones[1] = QRect(0, h2, w, h - h2);
      break;
    case 3:
      zones[0] = QRect(0, 0, w, h2);
      zones[1] = QRect(0, h2, w2, h - h2);
      zones[2] = QRect(w2, h2, w - w2, h - h2);
      break;
    case 4:
      zones[0] = QRect(0, 0, w2, h2);
      zones[1] = QRect(w2, 0, w - w2, h2);
      zones[2] = QRect(0, h2, w2, h - h2);
      zones[3] = QRect(w2, h2, w - w2, h - h2);
      break;
    default:
      break;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    TGraphicPanel* p = PanelsGraphe[i];
    p->setVisible(i < NombreGraphesAffiches);
    if (i < NombreGraphesAffiches) {
      p->setGeometry(zones[i]);
      // Realigning explicitly makes the graph follow its slot at once.
      AlignerControles(p, p->rect());
    }
  }
}

// Shows one graph alone. The figures do not depend on which graphs are shown, so the three click
// handlers redo the layout and skip the calculation.
void TFicheAffichageResultatClasseGraphique::BtnGrapheClick(TVekSpeedButton* Sender) {
  AfficherGrapheSeul(static_cast<uint8_t>(Sender->property("Tag").toInt()));
  AfficherGraphesClasse();
}

void TFicheAffichageResultatClasseGraphique::BtnPlusClick(TVekSpeedButton* Sender) {
  // A refused addition changes nothing on screen, so the button that the click left down is raised
  // here; after a success AfficherGraphesClasse raises it.
  if (!AjouterGraphe(static_cast<uint8_t>(Sender->property("Tag").toInt()))) {
    Sender->SetDown(false);
    return;
  }
  AfficherGraphesClasse();
}

void TFicheAffichageResultatClasseGraphique::BtnMoinsClick(TVekSpeedButton* Sender) {
  if (!RetirerGraphe(static_cast<uint8_t>(Sender->property("Tag").toInt()))) {
    Sender->SetDown(false);
    return;
  }
  AfficherGraphesClasse();
}

namespace {

// Gathers the selection, the user and the notation from the shared state, so that GraphesPermis
// works from its argument alone.
ContexteBoutonsGraphes ContexteBoutons() {
  ContexteBoutonsGraphes c;
  const TypeTableauIndices& s = SelectionRessources();
  c.Ressources = static_cast<int>(s.Nombre);
  c.Eleves = NombreElevesChoisis();
  c.Professeur = ProfesseurCourant;
  // Asked for the class list alone, and about the first selected class; with groups a teacher does
  // not count as main teacher here. The count is tested before s[1] because the selection is
  // numbered from 1 and may be empty.
  c.ProfPrincipal = ProfesseurCourant != 0 && GenreListe() == 3 && s.Nombre > 0 && EstProfPrincipalDeLaClasse(ProfesseurCourant, s[1]);
  c.Notation = TypeNotationCourant;
  return c;
}

// Looks up the name of a class or group, according to the list in use. Number 0, a table that is
// not open and a record not found all give an empty name.
QString NomRessource(uint32_t Numero) {
  if (Numero == 0) return {};
  if (GenreListe() == 4) {
    if (TableGroupes == nullptr) return {};
    // The search moves the shared position of the table. The guard restores it on leaving the
    // scope, after the returned name has been built.
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    AllerAEnregistrement(TableGroupes, Numero);
    return StatutTable == StatutTrouve ? TableGroupes->Nom.EnQString() : QString();
  }
  if (TableClasses == nullptr) return {};
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Numero);
  return StatutTable == StatutTrouve ? TableClasses->Nom.EnQString() : QString();
}

// Collects what the title needs: the first resource, the level for a class list, and the first
// chosen student. Anything not found stays empty, and the title is then built without it.
ContexteTitreGraphes ContexteTitre() {
  ContexteTitreGraphes c;
  const TypeTableauIndices& s = SelectionRessources();
  c.Ressources = static_cast<int>(s.Nombre);
  if (s.Nombre > 0) c.Ressource = NomRessource(s[1]);
  if (GenreListe() == 3 && TableNiveaux != nullptr) {
    if (const uint32_t n = NiveauDesClassesSelectionnees(s); n != 0) {
      GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
      AllerAEnregistrement(TableNiveaux, n);
      // StatutTable is shared by the table searches, so it is read straight after the search and
      // before any other.
      if (StatutTable == StatutTrouve) c.Niveau = TableNiveaux->Nom.EnQString();
    }
  }
  c.Eleves = NombreElevesChoisis();
  if (const uint32_t e = PremierEleveChoisi(); e != 0 && TableEleves != nullptr) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable == StatutTrouve)
      c.Eleve = AvecDistinctionEleve(TableEleves->Prenoms.EnQString().trimmed() + QLatin1Char(' ') + TableEleves->Nom.EnQString().trimmed(), e);
  }
  return c;
}

// Handler stored in RafraichissementGraphesClasse when the view opens; RafraichirVueGraphesClasse
// ignores calls made while the view is closed.
void RafraichirGraphesClasseEcran() { RafraichirVueGraphesClasse(); }

}  // namespace

void AjusterBoutonsGraphes() {
  // Runs before the test on the form: the slot list is global and is corrected even when no form
  // exists.
  const uint8_t permis = AjusterGraphesAffiches(ContexteBoutons());
  TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
  if (f == nullptr) return;
  for (uint8_t g = GenreHistogramme; g <= GenreEvolution; ++g) {
    const bool actif = (permis & Bit(g)) != 0;
    const auto i = static_cast<std::size_t>(g - 1);
    for (TVekSpeedButton* b : {f->BtnGraphes[i], f->BtnPlus[i], f->BtnMoins[i]}) {
      // A forbidden button is raised before being disabled, otherwise it would stay pressed and
      // look as if its graph were shown.
      if (!actif) b->SetDown(false);
      b->setEnabled(actif);
    }
  }
}

// Passes the new results to the widgets. It has to follow CalculerGraphesClasse, since the column
// counts and the gap list are read from its results.
void RafraichirObjetsGraphes() {
  TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
  if (f == nullptr) return;
  OublierObjets();
  EcartsCache = ColonnesEcartGraphe();
  const bool eleves = AvecEleves();
  TVekGrapheBarre* h = f->GrapheBarre;
  // The count goes through 0 while the options change, so the columns are set up again with the
  // new options even if their number is the same as before.
  h->SetNombreColonnes(0);
  h->AvecMultiNote = AvecRepartition;
  h->AvecZoneFoncee = AvecMoyenneNiveau != 0 && NiveauDesClassesSelectionnees(SelectionRessources()) > 1 && ProfesseurCourant <= 1 ? 1 : 0;
  // The class mean is marked only with students chosen; without them the bars already show that
  // mean.
  h->AvecMoyennes = AvecMoyenneClasse != 0 && eleves ? 1 : 0;
  h->SetNombreColonnes(NombreColonnesGraphe());
  // Rebuilds the bars through SurInitialiserObjetFils, which requires the cache to be fresh by
  // now.
  h->InitialiserObjetsFils();
  TVekGrapheBarre* e = f->GrapheEvolution;
  e->SetNombreColonnes(0);
  e->AvecMultiNote = 0;
  e->AvecZoneFoncee = 0;
  e->AvecMoyennes = 0;
  e->SetNombreColonnes(NombreColonnesEvolution());
  e->InitialiserObjetsFils();
  const int ecarts = static_cast<int>(EcartsCache.size());
  f->GrapheBloc->SetNombreColonnes(ecarts);
  // The rows follow the largest gap, and all of them are visible. SurTitreLigne halves this count
  // to place the zero.
  f->GrapheBloc->SetNombreLignes(EcartMaximalGraphe());
  f->GrapheBloc->SetLignesVisibles(EcartMaximalGraphe());
  f->GrapheSecteur->AvecMoyenneClasse = AvecMoyenneClasse;
  // The radar is a single cell with one axis per gap entry; with no entry it gets no column,
  // leaving the grid empty.
  f->GrapheSecteur->SetNombreColonnes(ecarts > 0 ? 1 : 0);
  f->GrapheSecteur->SetNombreSecteurs(ecarts);
}

// Lays out the shown graphs, the pressed buttons and the title from the slot list, without
// touching the figures.
void AfficherGraphesClasse() {
  TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
  if (f == nullptr) return;
  // Comes first because the loop below copies the size of each slot panel into its graph.
  f->PanelFondGrapheResize();
  for (std::size_t i = 0; i < 4; ++i)
    for (TVekSpeedButton* b : {f->BtnGraphes[i], f->BtnPlus[i], f->BtnMoins[i]}) b->SetDown(false);
  for (uint8_t g = GenreHistogramme; g <= GenreEvolution; ++g) {
    QWidget* w = f->Graphe(g);
    const auto slot = std::find(GraphesAffiches.begin(), GraphesAffiches.begin() + NombreGraphesAffiches, g);
    const bool affiche = slot != GraphesAffiches.begin() + NombreGraphesAffiches;
    if (affiche) {
      f->BtnGraphes[static_cast<std::size_t>(g - 1)]->SetDown(true);
      // The slot position, not the graph number, selects the panel: with slots 3, 1 the gap goes
      // into the first panel and the histogram into the second.
      TGraphicPanel* p = f->PanelsGraphe[static_cast<std::size_t>(slot - GraphesAffiches.begin())];
      if (w->parentWidget() != p) w->setParent(p);
      w->setGeometry(p->rect());
    }
    // Must come after setParent, which hides a widget when it moves it to another parent.
    w->setVisible(affiche);
  }
  f->LabelTitre->setText(TitreGraphesClasse(ContexteTitre()));
}

// Full refresh: empty the widgets, calculate, settle the permitted graphs, feed the widgets, then
// lay out. Each step uses the result of the one before.
void RafraichirVueGraphesClasse() {
  if (!Ouvert()) return;
  TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
  Patienter(Traduire("EcnAffResultatClasseGraphiqueTraitementEnCours", "Traitement en cours"), [f] {
    // The bar graphs lose their columns and the caches their entries before the calculation, so
    // that no callback reads an entry the calculation is replacing.
    f->GrapheBarre->SetNombreColonnes(0);
    f->GrapheEvolution->SetNombreColonnes(0);
    OublierObjets();
    EcartsCache.clear();
    const TypeTableauIndices& s = SelectionRessources();
    // The selection order exists for classes alone; groups get this empty list. It is a static
    // object so that both branches name an existing vector and no copy is made.
    static const std::vector<uint32_t> AucunOrdre;
    CalculerGraphesClasse(s, GenreListe() == 3 ? OrdreSelectionClasses : AucunOrdre, SelectionOrdonneeEleves);
    AjusterBoutonsGraphes();
    RafraichirObjetsGraphes();
    AfficherGraphesClasse();
  });
}

// Opens the view in the host. A second call while it is open, or a call without a host, does
// nothing.
void AfficherVueGraphesClasse(QWidget* Hote, int32_t) {
  if (VueResultatGroupeClasse == 2 || Hote == nullptr) return;
  // A form left by an earlier closing may still await its release. If that release can be
  // cancelled, the form is deleted here, before the global pointer takes the new one.
  if (FicheAffichageResultatClasseGraphique != nullptr && AnnulerLiberationFiche(FicheAffichageResultatClasseGraphique))
    delete FicheAffichageResultatClasseGraphique;
  // The view number and the pointer are set before any refresh, since RafraichirVueGraphesClasse
  // returns at once unless Ouvert() holds.
  VueResultatGroupeClasse = 2;
  auto* f = new TFicheAffichageResultatClasseGraphique;
  FicheAffichageResultatClasseGraphique = f;
  RafraichissementGraphesClasse = RafraichirGraphesClasseEcran;
  TVekPanel* p = f->PanelAffichageResultatClasseGraphique;
  AncrerDansHote(p, Hote);
  FixerAlign(p, alClient);
  p->setGeometry(Hote->rect());
  if (Hote->parentWidget() != nullptr) AfficherListeElevesSelection(Hote->parentWidget());
  // Set before the pick list is refreshed, because that refresh can already set off the
  // calculation of the graphs.
  ListeServicesCourante = &ListeServicesEcran;
  RafraichirListeElevesSelection(true);
  // The pick list refreshes the graphs only while docked.
  if (!ListeElevesSelectionAffichee) RafraichirVueGraphesClasse();
  // The panel is arranged while still hidden, so it appears with its final layout.
  f->Disposer();
  p->show();
}

// Closes the view in the reverse direction: widgets and caches first, then the calculated graphs,
// then the lists, and last the form. Without an open view it does nothing.
void MasquerVueGraphesClasse() {
  if (VueResultatGroupeClasse != 2) return;
  TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
  if (f != nullptr) {
    f->PanelAffichageResultatClasseGraphique->hide();
    // The columns go before ViderGraphesClasse, so that the bar graphs have nothing left to ask
    // the callbacks for once the results are emptied.
    f->GrapheBarre->SetNombreColonnes(0);
    f->GrapheEvolution->SetNombreColonnes(0);
  }
  OublierObjets();
  EcartsCache.clear();
  ViderGraphesClasse();
  // The service list is emptied only if it is still the one this view installed; another list made
  // current in the meantime keeps its content.
  if (ListeServicesCourante == &ListeServicesEcran) ViderListeServices();
  ListeServicesCourante = nullptr;
  MasquerListeElevesSelection();
  if (f != nullptr) {
    // The panel was moved into the host, and Qt deletes a widget with its parent. Taking it back
    // under the form makes it go with the form instead of staying in the host.
    f->PanelAffichageResultatClasseGraphique->setParent(f);
    // The release is deferred and receives the address of the global pointer; until it is done the
    // pointer may remain set, which Ouvert() and the next opening allow for.
    LibererFicheDifferee(f, &FicheAffichageResultatClasseGraphique);
  }
  VueResultatGroupeClasse = 0;
}

void RetaillerVueGraphesClasse() {
  if (!Ouvert()) return;
  // The screen class is clamped to 1 to 4 before indexing: class 3 gives 600, while 0 gives 400
  // and 7 gives 800.
  LargeurZoneDroite = LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1];
  TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
  // The panel follows its host only while it is docked; when its parent is the form itself there
  // is no host size to take.
  if (QWidget* hote = f->PanelAffichageResultatClasseGraphique->parentWidget())
    if (hote != f) f->PanelAffichageResultatClasseGraphique->setGeometry(hote->rect());
  f->Disposer();
}
