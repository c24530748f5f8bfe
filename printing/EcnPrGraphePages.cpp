/*
 * Builds the printable pages of the class graphs from shapes and labels placed on report bands,
 * and sends them to the printer. CreerPageGraphe makes the title and footer frame, then lets
 * GenreGraphe choose between bars, a spider and deviation blocks. The data, the split into pages
 * and the display options come from globals that must be ready before the first page is built.
 * Pages keep pointers to their labels, which lets the Renouveler functions change font, title or
 * footer without rebuilding. ImprimerPagesGraphe paints a range of finished pages as one job and
 * puts the user's printer settings back.
 */
#include "EcnPrGraphePages.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "AjustementTexte.h"
#include "Dessin.h"
#include "EcnAffResultatClasseGraphique.h"
#include "KalCalcul.h"
#include "Kalprutl.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VclPrint.h"

QString PiedDePageGraphe;
// Pixels for one point of the scale, rewritten by the bar and deviation builders for the page they
// are making.
int32_t PixelsParPoint = 29;

namespace {

constexpr TCouleur GrisClair = RVB(226, 226, 226);
constexpr int16_t PapierA4 = 9;

// Values from 0xFFF3 up are codes and not marks. They have to be filtered out before any height is
// computed, since their high byte would read as 255 points.
bool Reelle(ValeurNote v) { return static_cast<uint16_t>(v) < 0xFFF3; }

// A mark holds its whole points in the high byte and its hundredths in the low byte: 0x0C32 is 12
// and 50, which gives 1250. Meaningful just for values that pass Reelle.
int32_t Centiemes(ValeurNote v) {
  const auto u = static_cast<uint16_t>(v);
  return u / 256 * 100 + u % 256;
}

QString Note(ValeurNote v) {
  if (!Reelle(v)) return {};
  QString t;
  NoteEnTexte(v, false, t);
  return t;
}

TQRShape* Forme(TQRBand& b, TQRShapeType Genre, int32_t X, int32_t Y, int32_t L, int32_t H) {
  TQRShape* s = b.Ajouter<TQRShape>();
  s->Shape = Genre;
  s->Left = X;
  s->Top = Y;
  s->Width = L;
  s->Height = H;
  return s;
}

TQRShape* Rectangle(TQRBand& b, int32_t X, int32_t Y, int32_t L, int32_t H, TCouleur Fond) {
  TQRShape* s = Forme(b, qrsRectangle, X, Y, L, H);
  s->BrushColor = Fond;
  s->PenColor = Fond;
  return s;
}

// A line between two points, as the diagonal shape their rectangle holds.
TQRShape* Segment(TQRBand& b, QPoint A, QPoint B, int32_t Largeur) {
  // The y axis points down, so a negative product means the line rises to the right: from (0, 10)
  // to (10, 0) it is -100. A horizontal or vertical line gives 0 and becomes a diagonal in a flat
  // rectangle.
  const bool montante = (B.x() - A.x()) * (B.y() - A.y()) < 0;
  TQRShape* s = Forme(b, montante ? qrsDiagonalUp : qrsDiagonalDn, std::min(A.x(), B.x()), std::min(A.y(), B.y()),
                      std::abs(B.x() - A.x()), std::abs(B.y() - A.y()));
  s->PenWidth = Largeur;
  return s;
}

// Callers read the label's width and height straight after, so size and weight are set before the
// caption. The label is also recorded in Textes, which is how RenouvelerPoliceGraphe finds it.
TQRLabel* Libelle(PageGraphe& P, TQRBand& b, const QString& Texte, int32_t Taille, bool Gras = false) {
  TQRLabel* l = CreerLibelleGraphe(b);
  l->Taille = Taille;
  l->Gras = Gras;
  l->SetCaption(Texte);
  P.Textes.push_back(l);
  return l;
}

TQRLabel* Vertical(PageGraphe& P, TQRBand& b, const QString& Texte) {
  TQRLabel* l = CreerLibelleVerticalGraphe(b);
  l->SetCaption(Texte);
  P.Textes.push_back(l);
  return l;
}

// A label of fixed width, its text aligned inside.
TQRLabel* Boite(PageGraphe& P, TQRBand& b, const QString& Texte, int32_t Taille, int32_t X, int32_t Largeur,
                TAlignment Alignement) {
  TQRLabel* l = Libelle(P, b, Texte, Taille);
  // Turned off before the width is set, so that the label keeps this width instead of following
  // its text.
  l->AutoSize = false;
  l->Left = X;
  l->Width = Largeur;
  l->Alignment = Alignement;
  return l;
}

// The text broken in two lines, at the blank or after the hyphen that makes the longer line the
// shortest; unchanged when it has neither.
QString EnDeuxLignes(const QString& Texte, const QFont& Police) {
  QString resultat = Texte;
  int plusLongue = std::numeric_limits<int>::max();
  // The first and last characters are left out, as a break there would leave an empty line.
  for (qsizetype i = 1; i + 1 < Texte.size(); ++i) {
    if (Texte[i] != u' ' && Texte[i] != u'-') continue;
    // A hyphen stays at the end of the first line, while a blank is dropped.
    const QString a = Texte.left(Texte[i] == u'-' ? i + 1 : i).trimmed(), b = Texte.mid(i + 1).trimmed();
    if (a.isEmpty() || b.isEmpty()) continue;
    const int l = std::max(LargeurTexteLigne(Police, nullptr, a), LargeurTexteLigne(Police, nullptr, b));
    // Keeps the break whose longer line is the shortest, and the earliest one on a tie. If all
    // letters were equally wide, "Histoire-géographie et EMC" would break after the hyphen: its
    // longer line has 17 letters, against 19 and 22 for the later breaks.
    if (l < plusLongue) {
      plusLongue = l;
      resultat = a + u'\n' + b;
    }
  }
  return resultat;
}

// A label of fixed width whose text is wider than it: set on two lines, Hauteur high, which its
// painting lowers down to the legible floor; a text that two lines at the floor would not hold
// either stays on one line, lowered then cut.
void SurDeuxLignes(TQRLabel* l, int32_t Hauteur) {
  const QFont police = l->Police();
  if (LargeurTexteLigne(police, nullptr, l->Caption) <= l->Width) return;
  const QString deux = EnDeuxLignes(l->Caption, police);
  // EnDeuxLignes returns the same text when there is nowhere to break it.
  if (deux == l->Caption) return;
  // The test is made at the smallest legible size: if one line is too wide even there, two lines
  // would gain nothing.
  QFont plancher = police;
  plancher.setPixelSize(HauteurPlancherPolice(nullptr));
  for (const QString& ligne : deux.split(u'\n'))
    if (LargeurTexteLigne(plancher, nullptr, ligne) > l->Width) return;
  l->Caption = deux;
  l->WordWrap = true;
  l->Height = Hauteur;
}

// Refits the label first, because its width depends on the current text and font. In a header 1000
// wide a title of 390 starts at 300; a title wider than the header starts at 0.
void CentrerTitre(PageGraphe& P) {
  TQRLabel* t = P.LibelleTitre;
  t->Ajuster();
  t->Left = std::max(0, (P.EnTete->Width - t->Width - 10) / 2);
  t->Top = (P.EnTete->Height - t->Height) / 2;
}

void PlacerNumeroPage(PageGraphe& P) {
  TQRLabel* l = P.LibellePage;
  l->Ajuster();
  l->Left = P.EnTete->Width - 20 - l->Width;
  l->Top = 0;
}

// Both labels are refitted before they are placed, since centring and right alignment use their
// new sizes. To be called again after any change of footer or font.
void PlacerPied(PageGraphe& P) {
  P.LibellePied->Ajuster();
  P.LibellePied->Left = 0;
  P.LibellePied->Top = (P.Pied->Height - P.LibellePied->Height) / 2;
  P.LibelleMarque->Ajuster();
  P.LibelleMarque->Left = P.Pied->Width - 20 - P.LibelleMarque->Width;
  P.LibelleMarque->Top = P.Pied->Height - P.LibelleMarque->Height;
}

// Creates the report, takes the addresses of its three bands, then places header and footer. The
// total in the page number comes from NombrePagesGraphe, so the split into pages must be finished
// before the first page is made.
void CreerCadre(PageGraphe& P, int32_t Numero, int32_t DocumentCourant) {
  P.Rapport = CreerRapportGraphe();
  P.EnTete = &P.Rapport->EnTete;
  P.Detail = &P.Rapport->Detail;
  P.Pied = &P.Rapport->Pied;
  QString titre;
  TitrePageGraphe(DocumentCourant, titre);
  P.LibelleTitre = Libelle(P, *P.EnTete, titre, 16);
  P.LibelleTitre->Gras = true;
  // Set after the label was first measured; CentrerTitre measures it again with the bold and
  // underline included.
  P.LibelleTitre->Souligne = true;
  CentrerTitre(P);
  P.LibellePage = Libelle(P, *P.EnTete,
                          Traduire("EcnprGraphePageActive", QStringLiteral("Page ")) +
                              QStringLiteral("%1/%2").arg(Numero).arg(NombrePagesGraphe),
                          8);
  PlacerNumeroPage(P);
  P.LibellePied = Libelle(P, *P.Pied, PiedDePageGraphe, 8);
  P.LibelleMarque = Libelle(P, *P.Pied, TexteMarqueProduit, 7);
  PlacerPied(P);
}

// The axis, the scale lines and their labels shared by the bar and deviation pages.
void CreerEchelle(PageGraphe& P, int32_t Pas, int32_t Lignes, int32_t Largeur, int32_t Premier) {
  TQRBand& d = *P.Detail;
  P.Axe = Forme(d, qrsVertLine, MargeGrapheX, 0, 1, Pas * Lignes);
  // One line more than there are steps, so both ends of the scale are drawn.
  for (int32_t i = 0; i <= Lignes; ++i) {
    P.Lignes.push_back(Forme(d, qrsHorLine, MargeGrapheX, Pas * i, std::max(0, Largeur - MargeGrapheX), 1));
    // The figures fall by one per line from Premier. The bar page passes 20 and goes down to 0; a
    // deviation page of 6 steps passes 3 and goes down to -3.
    TQRLabel* l = Boite(P, d, QString::number(Premier - i), 8, 0, 10, taRightJustify);
    // Moves the figure up by half its height, to centre it on its line.
    l->Top = Pas * i - l->Height / 2;
    P.Echelle.push_back(l);
  }
}

// ---- Bar graph ----

struct Barres {
  PageGraphe& P;
  int32_t p;
  // The y of mark 0: the scale is 20 points high and y grows downwards, so at 29 pixels per point
  // it is 580.
  int32_t Bas() const { return 20 * p; }

  // Draws one bar 30 wide with its value, its legend and the text for a missing mark. All four are
  // created in every case, and Enabled decides between the bar and the missing-mark text.
  void Barre(int32_t X, ValeurNote g, TCouleur c, const QString& Legende) {
    TQRBand& d = *P.Detail;
    // A code that is not a mark gets height 0. At 29 pixels per point a mark of 12.50 is 362 high,
    // so the bar starts at 580 - 362 + 1 = 219.
    const int32_t v = Reelle(g) ? HauteurNoteGraphe(g, p) : 0;
    TQRShape* r = Forme(d, qrsRectangle, X, Bas() - v + 1, 30, v);
    r->BrushColor = c;
    r->Enabled = Reelle(g);
    P.Liste1.push_back(r);
    TQRLabel* valeur = Libelle(P, d, Note(g), 9);
    valeur->Alignment = taCenter;
    valeur->Left = X + 15 - valeur->Width / 2;
    valeur->Top = Bas() - v + 1 + 2;
    P.Liste1.push_back(valeur);
    TQRLabel* pas = Vertical(P, d, Traduire("EcnPrGraphePasDeNote", QStringLiteral(" Pas de note ")));
    pas->Left = X;
    pas->Top = Bas() - 5 - pas->Height;
    pas->Enabled = !Reelle(g);
    P.Liste1.push_back(pas);
    TQRLabel* legende = Vertical(P, d, QLatin1Char(' ') + Legende + QLatin1Char(' '));
    // With a mark the legend is centred on the bar; without one it moves to the right of the
    // missing-mark text, which takes its place.
    legende->Left = Reelle(g) ? X + 15 - legende->Width / 2 : pas->Left + pas->Width;
    legende->Top = Bas() - 5 - legende->Height;
    // A bar too short for its legend under its value shows the value above the legend.
    if (Reelle(g) && legende->Top < valeur->Top + valeur->Height)
      valeur->Top = std::min(Bas() - v, legende->Top) - valeur->Height;
    P.Liste1.push_back(legende);
  }

  // Draws the distribution of the marks as horizontal bars, one row per point of the scale, then
  // the group name above and the subject under the axis.
  void Repartition(int32_t X, const TypeInfosRessource& r, const TypeInfosMatiere& m, const TypeGrapheService& s) {
    TQRBand& d = *P.Detail;
    const TypeHistogramme& h = s.Histogramme;
    // At least 1, because it divides the width below.
    const int32_t max = static_cast<int32_t>(std::max<uint32_t>(1, h.MaxValeurs));
    for (int32_t a = h.PointBas; a < h.PointHaut && a < NombreTranchesHistogramme; ++a) {
      if (a < 0) continue;
      // A row beyond the stored counts is drawn as empty.
      const int32_t n = a < static_cast<int32_t>(h.Valeurs.size()) ? h.Valeurs[static_cast<std::size_t>(a)] : 0;
      // Row a covers the marks from a to a + 1. At 29 pixels per point row 12 starts at 203, which
      // is the height of mark 13 on the scale.
      TQRShape* fond = Forme(d, qrsRectangle, X, (19 - a) * p, 60, p);
      fond->BrushColor = clWhite;
      P.Liste1.push_back(fond);
      // The division comes first and is whole: with a fullest row of 7, each count is worth 8
      // pixels and that row's bar is 55 wide. A count of 0 would give -1, hence the floor of 0.
      TQRShape* barre =
          Forme(d, qrsRectangle, X + 1, (19 - a) * p + 1, std::max(0, 60 / max * n - 1), std::max(1, p - 2));
      barre->BrushColor = clAqua;
      barre->PenColor = clAqua;
      barre->Enabled = n != 0;
      P.Liste1.push_back(barre);
      TQRLabel* compte = Libelle(P, d, QString::number(n), 8);
      compte->Left = X + 2;
      compte->Top = (19 - a) * p + (p - compte->Height) / 2;
      compte->Enabled = n != 0;
      P.Liste1.push_back(compte);
    }
    if (r.PositionGroupe != 0) {
      TQRLabel* groupe = Libelle(P, d, r.Nom, 8);
      groupe->CouleurPolice = clBlue;
      groupe->Left = X;
      // Sits just above the highest row: with PointHaut 15 that row starts at 145. At 20 there is
      // no room above the scale, so the name goes inside the first row.
      groupe->Top = (h.PointHaut >= 20 ? 21 - h.PointHaut : 20 - h.PointHaut) * p - groupe->Height;
      P.Liste1.push_back(groupe);
    }
    TQRLabel* matiere = Boite(P, d, m.Texte, 8, X + 20, 70, taLeftJustify);
    matiere->Top = Bas();
    SurDeuxLignes(matiere, 2 * matiere->Height);
    // SurDeuxLignes may have doubled the label's height. Groupe uses the lowest bottom found here
    // to keep its caption clear of the subject labels.
    BasMatieres = std::max(BasMatieres, matiere->Top + matiere->Height);
    P.Liste1.push_back(matiere);
  }
  // The bottom of the group's subject labels under the axis.
  int32_t BasMatieres = 0;

  // Draws one group in a column of width w that ends at R: backgrounds, caption, then the services
  // from left to right. The width is given and not checked, so it has to agree with the steps
  // added to x below.
  void Groupe(const TypeGrapheMatiere& g, int32_t w, int32_t R) {
    TQRBand& d = *P.Detail;
    // Where the light background ends: at the axis, or at the level average when that is shown,
    // with a darker band from there down to the axis.
    int32_t basFond = Bas();
    if (AvecMoyenneNiveau != 0) {
      // A level without a real average counts as 0, which leaves the darker band with no height.
      const int32_t v = HauteurNoteGraphe(Reelle(g.Niveau.Moyenne) ? g.Niveau.Moyenne : 0, p);
      TQRLabel* nom = Libelle(P, d, g.Niveau.Nom, 6);
      nom->Left = R - w + 1;
      nom->Top = Bas() - v - 8;
      TQRLabel* moyenne = Libelle(P, d, Note(g.Niveau.Moyenne), 6);
      moyenne->Left = R - w + 1;
      moyenne->Top = Bas() - v;
      P.Liste1.push_back(nom);
      P.Liste1.push_back(moyenne);
      basFond = moyenne->Top;
    }
    P.Liste1.push_back(Forme(d, qrsVertLine, R, 0, 1, Bas()));
    TQRShape* fond = Rectangle(d, R - w, 0, w, basFond, GrisClair);
    // Sent behind, so that the level average's labels and its text, created earlier, are not
    // covered.
    d.EnvoyerDerriere(fond);
    P.Liste1.push_back(fond);
    if (AvecMoyenneNiveau != 0) {
      TQRShape* bande = Rectangle(d, R - w, basFond, w, Bas() - basFond, clGray);
      d.EnvoyerDerriere(bande);
      P.Liste1.push_back(bande);
    }
    TQRLabel* legende = Boite(P, d, g.Nom, 8, R - w + 1, w - 2, taCenter);
    legende->Transparent = false;
    legende->Color = g.Couleur;
    legende->CouleurPolice = CouleurTexteSurFond(g.Couleur);
    legende->Top = Bas() + p / 2;
    SurDeuxLignes(legende, 2 * legende->Height);
    P.Liste1.push_back(legende);
    // Starts again for each group, since one Barres object draws all the groups of a page.
    BasMatieres = 0;
    // Leaves 20 pixels for the level average. With that, a distribution and three students, the
    // columns take 20 + 61 + 3 * 31 = 174 pixels.
    int32_t x = R - w + (AvecMoyenneNiveau != 0 ? 20 : 0);
    const int32_t repartition = AvecRepartition != 0 ? 1 : 0;
    for (const TypeInfosRessource& r : g.Ressources)
      for (const TypeInfosMatiere& m : r.Matieres)
        for (const TypeGrapheService& s : m.Services) {
          const int32_t debut = x;
          if (repartition != 0) {
            Repartition(x, r, m, s);
            x += 61;
          }
          // Without students the service's own average is drawn as a single bar, in the resource's
          // colour.
          if (s.Eleves.empty()) {
            Barre(x, s.Histogramme.Moyenne, r.Couleur, r.Nom);
            x += 31;
          } else {
            for (const TypeGrapheEleve& e : s.Eleves) {
              Barre(x, e.Moyenne, e.Couleur, e.Nom);
              x += 31;
            }
          }
          if (AvecMoyenneClasse != 0) {
            const ValeurNote valeur = s.Histogramme.Moyenne;
            // The red average line makes sense just above student bars; without students the
            // average is already the bar itself.
            const bool visible = !s.Eleves.empty() && Reelle(valeur);
            TQRLabel* l = Libelle(P, d, Note(valeur), 8, true);
            l->CouleurPolice = clRed;
            l->Left = debut + 30 * repartition;
            l->Top = Bas() - HauteurNoteGraphe(visible ? valeur : 0, p) - l->Height;
            l->Enabled = visible;
            // Runs from the middle of the distribution to the end of the last bar: with three
            // students it starts 30 after debut and is 30 + 93 + 1 = 124 wide. Without a
            // distribution it covers the bars alone.
            TQRShape* trait = Forme(d, qrsHorLine, l->Left, l->Top + l->Height,
                                    30 * repartition + 31 * static_cast<int32_t>(s.Eleves.size()) + 1, 1);
            trait->PenColor = clRed;
            trait->Enabled = visible;
            P.Liste1.push_back(l);
            P.Liste1.push_back(trait);
          }
        }
    // The caption under the subject labels when one of them takes two lines.
    legende->Top = std::max(legende->Top, BasMatieres);
  }
};

// ---- Spider ----

QPoint PointAngle(QPoint Centre, int32_t Rayon, int32_t Angle) {
  // The angle is in degrees and is reduced to one turn before conversion to radians; a negative
  // radius counts as 0.
  QPoint q;
  PointSurCercle(Centre, static_cast<uint32_t>(std::max(0, Rayon)), q, (Angle % 360) * std::numbers::pi / 180.0);
  return q;
}

// Distance from the centre for a mark, with r as mark 20. The radius has to be a multiple of 20
// for the first division to be exact: with r = 260 a mark of 12.50 gives 156 + 6 = 162. A value
// that is no mark falls on the centre.
int32_t RayonNote(ValeurNote v, int32_t r) {
  if (!Reelle(v)) return 0;
  const auto u = static_cast<uint16_t>(v);
  return r / 20 * (u / 256) + r / 20 * (u % 256) / 100;
}

// One spoke of the spider. The pointers aim into the graph data and own nothing, so they are valid
// just while those data are kept.
struct Rayon {
  const TypeGrapheMatiere* Graphe;
  const TypeInfosRessource* Ressource;
  const TypeInfosMatiere* Matiere;
  ValeurNote Valeur;
  ValeurNote Classe;
};

// One spoke per service. Without students it carries the service's average and no class reference;
// with students just the first one counts, and a service where that student has no mark gets no
// spoke.
std::vector<Rayon> RayonsAraignee() {
  std::vector<Rayon> v;
  for (const TypeGrapheMatiere* g : EnregistrementsGraphe())
    for (const TypeInfosRessource& r : g->Ressources)
      for (const TypeInfosMatiere& m : r.Matieres)
        for (const TypeGrapheService& s : m.Services) {
          if (s.Eleves.empty())
            v.push_back({g, &r, &m, s.Histogramme.Moyenne, NoteSansResultat});
          else if (Reelle(s.Eleves.front().Moyenne))
            v.push_back({g, &r, &m, s.Eleves.front().Moyenne, s.Histogramme.Moyenne});
        }
  return v;
}

}  // namespace

// Whole points and hundredths are scaled apart, the second part rounded down: 12.50 at p = 29
// gives 348 + 14 = 362. Callers must keep out values that are not marks.
int32_t HauteurNoteGraphe(ValeurNote Valeur, int32_t p) {
  const auto u = static_cast<uint16_t>(Valeur);
  return p * (u / 256) + p * (u % 256) / 100;
}

void CreerTQRGrillePourBarre(PageGraphe& P, int32_t IndicePage) {
  if (IndicePage < 0 || IndicePage >= NombrePagesGraphe) return;
  const int32_t p = 29;
  PixelsParPoint = p;
  const LigneGraphe& ligne = PagesGraphe[static_cast<std::size_t>(IndicePage)];
  CreerEchelle(P, p, 20, ligne.Utilisee, 20);
  // Counts the groups on the pages before this one, to find its first record: after pages of 3 and
  // 2 groups, the third page starts at record 5.
  int32_t premier = 0;
  for (int32_t k = 0; k < IndicePage; ++k) premier += PagesGraphe[static_cast<std::size_t>(k)].Nombre;
  const std::vector<const TypeGrapheMatiere*> enregistrements = EnregistrementsGraphe();
  Barres b{P, p};
  for (int32_t i = 0; i < ligne.Nombre; ++i) {
    const auto k = static_cast<std::size_t>(premier + i);
    // Stops if the page layout announces more groups than there are records.
    if (k >= enregistrements.size()) break;
    b.Groupe(*enregistrements[k], ligne.Largeurs[static_cast<std::size_t>(i)],
             ligne.BordsDroits[static_cast<std::size_t>(i)]);
  }
}

// Draws the deviations as blocks above or below a middle line, over Ecart steps of the scale. All
// of them are taken from the first page of the layout, so PagesGraphe must not be empty.
void CreerTQRGrillePourBlocs(PageGraphe& P, int32_t Hauteur, int32_t Ecart) {
  TQRBand& d = *P.Detail;
  const int32_t p = std::max(1, Ecart > 0 ? Hauteur / Ecart : 1);
  PixelsParPoint = p;
  // Recomputed from the whole number of pixels per step, so that the background ends on the last
  // line: 596 over 6 steps gives 99 pixels and a height of 594.
  const int32_t H = p * Ecart;
  const LigneGraphe& ligne = PagesGraphe.front();
  CreerEchelle(P, p, Ecart, ligne.Utilisee, Ecart - Ecart / 2);
  TQRShape* fond = Rectangle(d, MargeGrapheX, 0, std::max(0, ligne.Utilisee - MargeGrapheX), H, GrisClair);
  d.EnvoyerDerriere(fond);
  const int32_t milieu = p * (Ecart / 2);
  for (int32_t i = 0; i < ligne.Nombre; ++i) {
    ObjetGrapheClasse e;
    if (!EntreeGrapheDePage(i, 0, e)) break;
    const int32_t R = ligne.BordsDroits[static_cast<std::size_t>(i)];
    const bool eleves = !e.Service->Eleves.empty();
    // A student is compared with the class average; without students the class average is compared
    // with the level's.
    const ValeurNote valeur = eleves ? e.Service->Eleves.front().Moyenne : e.Service->Histogramme.Moyenne;
    const ValeurNote reference = eleves ? e.Service->Histogramme.Moyenne : e.Graphe->Niveau.Moyenne;
    TQRShape* bloc = Forme(d, qrsDegrade, R - 53, milieu, 50, 0);
    bloc->BrushColor = e.Graphe->Couleur;
    bloc->PenColor = e.Graphe->Couleur;
    if (Reelle(valeur) && Reelle(reference)) {
      // Computed in hundredths to avoid borrowing between the two bytes: 12.50 against 11.00 is
      // 150, which at 99 pixels per point is 99 + 49 = 148 high.
      const int32_t ecart = std::abs(Centiemes(valeur) - Centiemes(reference));
      const int32_t h = p * (ecart / 100) + p * (ecart % 100) / 100;
      // Equal values would give a block with no height, so a strip of 6 pixels is set across the
      // middle line.
      if (ecart == 0) {
        bloc->Top = milieu - 3;
        bloc->Height = 6;
      } else if (Centiemes(valeur) > Centiemes(reference)) {
        bloc->Top = milieu - h;
        bloc->Height = h;
      } else {
        // A value under its reference hangs from the middle line, where the block was created, so
        // the top does not change.
        bloc->Height = h;
      }
    } else {
      // Without both marks there is nothing to compare: the block is hidden, but the column keeps
      // its labels.
      bloc->Enabled = false;
    }
    P.Liste1.push_back(bloc);
    P.Liste1.push_back(Forme(d, qrsVertLine, R, 0, 1, H));
    TQRLabel* code = Boite(P, d, e.Matiere->TexteCourt, 8, R - LargeurSlotEcart, LargeurSlotEcart, taCenter);
    code->Top = H + 2;
    code->Height = 18;
    TQRLabel* nom = Boite(P, d, e.Graphe->Nom, 8, R - LargeurSlotEcart + 1, LargeurSlotEcart - 2, taCenter);
    nom->Top = H + 20;
    nom->Height = 18;
    SurDeuxLignes(nom, std::max(18, d.Height - nom->Top));
    nom->Transparent = false;
    nom->Color = e.Graphe->Couleur;
    nom->CouleurPolice = CouleurTexteSurFond(e.Graphe->Couleur);
    P.Liste1.push_back(code);
    P.Liste1.push_back(nom);
  }
}

void CreerQRAraignee(PageGraphe& P) {
  TQRBand& d = *P.Detail;
  const QPoint c(d.Width / 2, d.Height / 2);
  // Leaves 40 pixels around for the names and rounds down to a multiple of 20, as RayonNote needs:
  // half a height of 325 gives 285, then 280.
  const int32_t r = (std::min(d.Width / 2, d.Height / 2) - 40) / 20 * 20;
  const std::vector<Rayon> rayons = RayonsAraignee();
  const auto n = static_cast<int32_t>(rayons.size());
  // With no spoke the page keeps just its frame, and the division of the circle below is avoided.
  if (n == 0) return;
  P.CercleExterieur = Forme(d, qrsCircle, c.x() - r, c.y() - r, 2 * r, 2 * r);
  P.CercleExterieur->BrushColor = GrisClair;
  P.CercleExterieur->PenColor = GrisClair;
  // Half the outer radius, so its edge marks 10 on the scale.
  P.CercleInterieur = Forme(d, qrsCircle, c.x() - r / 2, c.y() - r / 2, r, r);
  P.CercleInterieur->BrushColor = clSilver;
  P.CercleInterieur->PenColor = clSilver;
  P.Axe = Forme(d, qrsVertLine, c.x() + 3, c.y() - r, 1, r);
  for (int32_t k = 20; k >= 0; --k) {
    TQRLabel* l = d.Ajouter<TQRLabel>();
    l->Transparent = false;
    l->Color = clWhite;
    l->WordWrap = true;
    l->Taille = 6;
    l->NomPolice = PoliceGraphe;
    l->SetCaption(QString::number(k));
    l->Left = c.x() + 3 + 1 + 1;
    l->Top = c.y() - r / 20 * k;
    P.Echelle.push_back(l);
    // This label is not made through Libelle, so it has to be recorded here for changes of font to
    // reach it.
    P.Textes.push_back(l);
  }
  // Whole degrees: 7 spokes are 51 apart and the last stands at 306. The remainder falls in the
  // last sector, whose edge is closed at 360 through voisin.
  const int32_t pas = 360 / n;
  for (int32_t i = 0; i < n; ++i) {
    const Rayon& s = rayons[static_cast<std::size_t>(i)];
    // The last spoke is joined to the first one, which closes the polygon.
    const Rayon& suivant = rayons[static_cast<std::size_t>((i + 1) % n)];
    const int32_t angle = pas * i;
    const int32_t voisin = i + 1 < n ? pas * (i + 1) : 360;
    const TCouleur couleur = s.Graphe->Couleur;
    const QPoint bout = PointAngle(c, r, angle);
    // Angles run clockwise from the top, so the upper right and lower left quarters hold the
    // rising diagonals.
    const bool montante = angle < 90 || (angle >= 180 && angle < 270);
    TQRShape* trait = Forme(d, montante ? qrsDiagonalUp : qrsDiagonalDn, std::min(c.x(), bout.x()),
                            std::min(c.y(), bout.y()), std::abs(bout.x() - c.x()), std::abs(bout.y() - c.y()));
    trait->PenWidth = 3;
    trait->PenColor = couleur;
    P.Rayons.push_back(trait);
    TQRLabel* nom = Libelle(P, d, s.Matiere->Texte, 10, true);
    if (s.Ressource->PositionGroupe != 0) nom->CouleurPolice = clBlue;
    int32_t x = bout.x(), y = bout.y();
    // Keeps the name outside the circle: centred on the vertical spokes, to the left of the end in
    // the left half, and above it in the upper half.
    if (angle == 0 || angle == 180)
      x -= nom->Width / 2;
    else if (angle > 180)
      x -= nom->Width;
    if (angle < 90 || angle >= 270) y -= nom->Height;
    nom->Left = x;
    nom->Top = y;
    const QPoint a = PointAngle(c, RayonNote(s.Valeur, r), angle);
    const QPoint b = PointAngle(c, RayonNote(suivant.Valeur, r), voisin);
    TQRShape* polygone = Segment(d, a, b, 2);
    polygone->PenColor = couleur;
    if (AvecMoyenneClasse != 0) {
      TQRShape* classe = Segment(d, PointAngle(c, RayonNote(s.Classe, r), angle),
                                 PointAngle(c, RayonNote(suivant.Classe, r), voisin), 1);
      classe->PenColor = clRed;
      classe->PenStyle = Qt::DashLine;
      // A segment with a missing average at either end is hidden, since it would otherwise run to
      // the centre.
      classe->Enabled = Reelle(s.Classe) && Reelle(suivant.Classe);
    }
    TQRShape* disque = Forme(d, qrsCircle, a.x() - 6, a.y() - 6, 12, 12);
    disque->BrushColor = couleur;
    disque->PenColor = couleur;
    TQRLabel* valeur = Libelle(P, d, Note(s.Valeur), 8);
    valeur->Top = a.y() + 6;
    valeur->Left = angle >= 180 ? a.x() - 6 - 1 - valeur->Width : a.x() + 6 + 1;
    // A value over the scale's figures (a spoke along the scale) goes to the disc's other side.
    const auto rectangle = [](const TQRElement* e) { return QRect(e->Left, e->Top, e->Width, e->Height); };
    if (std::any_of(P.Echelle.begin(), P.Echelle.end(),
                    [&](const TQRLabel* l) { return rectangle(l).intersects(rectangle(valeur)); }))
      valeur->Left = angle >= 180 ? a.x() + 6 + 1 : a.x() - 6 - 1 - valeur->Width;
  }
}

// Appends the next page: its index is the current size of the list, so pages are to be created in
// order from an empty list. The page is added at the end, once complete, so a failure leaves the
// list unchanged.
void CreerPageGraphe(ListePagesGraphe& Pages, int32_t DocumentCourant) {
  auto page = std::make_unique<PageGraphe>();
  PageGraphe& P = *page;
  const auto indice = static_cast<int32_t>(Pages.size());
  CreerCadre(P, indice + 1, DocumentCourant);
  switch (GenreGraphe) {
    case 1:
      P.Genre = 0;
      CreerTQRGrillePourBarre(P, indice);
      break;
    case 2:
      P.Genre = 1;
      CreerQRAraignee(P);
      break;
    case 3: {
      P.Genre = 2;
      // At least one step, so that equal marks everywhere still give a scale.
      const int32_t ecart = std::max(1, EcartMaximalGraphe(DonneesGrapheImpression));
      CreerTQRGrillePourBlocs(P, 596, ecart);
      break;
    }
    default: break;
  }
  P.Rapport->Zoom = 40;
  Pages.push_back(std::move(page));
}

// Applies PoliceGraphe to the labels recorded in Textes, then places header and footer again
// because their widths have changed. The labels inside the graph keep the positions computed when
// they were built.
void RenouvelerPoliceGraphe(ListePagesGraphe& Pages) {
  for (auto& p : Pages) {
    for (TQRLabel* l : p->Textes) l->SetPolice(PoliceGraphe);
    CentrerTitre(*p);
    PlacerNumeroPage(*p);
    PlacerPied(*p);
  }
}

// The title is worked out once for the document, then set and centred on each of its pages.
void RenouvelerTitresGraphe(ListePagesGraphe& Pages, int32_t DocumentCourant) {
  QString titre;
  TitrePageGraphe(DocumentCourant, titre);
  for (auto& p : Pages) {
    p->LibelleTitre->Caption = titre;
    CentrerTitre(*p);
  }
}

void RenouvelerPiedGraphe(ListePagesGraphe& Pages) {
  for (auto& p : Pages) {
    p->LibellePied->Caption = PiedDePageGraphe;
    PlacerPied(*p);
  }
}

// Prints one job. A bound below 1 means none, and bounds past the end are brought back to the last
// page: 2 to 9 on five pages prints 2 to 5, and 2 to 3 on a single page prints page 1.
void ImprimerPagesGraphe(const ListePagesGraphe& Pages, int32_t Premiere, int32_t Derniere, int32_t Copies) {
  const auto n = static_cast<int32_t>(Pages.size());
  const int32_t debut = Premiere >= 1 ? std::min(Premiere, n) : 1;
  const int32_t fin = Derniere >= 1 ? std::min(Derniere, n) : n;
  // Leaves before the printer is touched, so no empty job is started and no setting changes.
  if (n == 0 || debut > fin) return;
  // The pages are A4 landscape, one-sided; the user's paper, duplex, orientation and copies come
  // back after the job.
  class GardeReglages {
   public:
    GardeReglages() : FReglages(Imprimante.Reglages()) {
      // Without a settings block nothing is saved, and the destructor makes the same test and
      // restores nothing.
      if (!FReglages) return;
      FPapier = FReglages->Mode().dmPaperSize;
      FRectoVerso = FReglages->Mode().dmDuplex;
      FChamps = FReglages->Mode().dmFields;
      FOrientation = Imprimante.Orientation();
      FCopies = Imprimante.Copies();
      FReglages->Mode().dmPaperSize = PapierA4;
      FReglages->Mode().dmDuplex = DMDUP_SIMPLEX;
      FReglages->Mode().dmFields |= DM_PAPERSIZE | DM_DUPLEX;
    }
    ~GardeReglages() {
      // The settings are left alone while a job is still open.
      if (!FReglages || Imprimante.ImpressionEnCours) return;
      // An exception leaving a destructor would end the program, so a printer error stops here.
      try {
        FReglages->Mode().dmPaperSize = FPapier;
        FReglages->Mode().dmDuplex = FRectoVerso;
        FReglages->Mode().dmFields = FChamps;
        Imprimante.SetOrientation(FOrientation);
        Imprimante.SetCopies(FCopies);
      } catch (const EVekPrinter&) {
      }
    }
    GardeReglages(const GardeReglages&) = delete;
    GardeReglages& operator=(const GardeReglages&) = delete;

   private:
    TBlocReglages FReglages;
    int16_t FPapier = 0, FRectoVerso = 0;
    uint32_t FChamps = 0;
    int FOrientation = 0, FCopies = 1;
  } reglages;
  Imprimante.Title = Traduire("EcnPrGrapheImpressionGraphe", QStringLiteral("Impression des graphes"));
  Imprimante.SetOrientation(1);
  // A file cannot count copies: its pages are written that many times.
  const int i = Imprimante.PrinterIndex();
  const bool fichier = i >= 0 && Imprimante.Peripherique(i).EstImprimantePdf();
  // With 3 copies of 2 pages a PDF file receives 1, 2, 1, 2, 1, 2, and the printer's own count is
  // then set to 1 so that the copies are not multiplied.
  const int32_t fois = fichier ? std::max(1, Copies) : 1;
  Imprimante.SetCopies(fois > 1 ? 1 : std::max(1, Copies));
  Imprimante.BeginDoc();
  // Declared after reglages and so destroyed before it: the job is closed first, and the settings
  // are restored once no job is open. It also closes the job when painting throws.
  struct FinTravail {
    ~FinTravail() {
      if (Imprimante.ImpressionEnCours) Imprimante.EndDoc();
    }
  } travail;
  for (int32_t c = 1; c <= fois; ++c) {
    for (int32_t k = debut; k <= fin; ++k) {
      // BeginDoc has already opened the first page, so a new one is asked for before every page
      // except the very first.
      if (c > 1 || k > debut) Imprimante.NewPage();
      Pages[static_cast<std::size_t>(k - 1)]->Rapport->PeindreSurImprimante(*Imprimante.PeintreTravail(),
                                                                            *Imprimante.Handle());
    }
  }
}
