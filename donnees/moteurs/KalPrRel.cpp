/*
 * Prints grade statements: for each student a table of subjects and grades, repeated for each copy
 * due and carried over as many pages as its rows need. MoteurRelevesNotes settles the students,
 * then for each one computes the statement, reads its rows into memory, measures the columns and
 * prints copy after copy. The helpers share one state through the pointer E. Geometry comes before
 * measuring and measuring before drawing, since each step uses what the former stored. Table
 * positions move during the work, so the student's record is fetched again before it is relied on.
 */
#include "KalPrRel.h"

#include "DemandeImpression.h"
#include "KalPrBul.h"
#include "Kalprutl.h"

#include "AjustementTexte.h"
#include "EnTeteEtablissement.h"
#include "KalAffInfosEleveResp.h"
#include "KalAffNote.h"
#include "KalAffReleve.h"
#include "KalAffService.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalLstEleveSelection.h"
#include "KalParametresImpression.h"
#include "KalResponsable.h"
#include "KalShell.h"
#include "Messages.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

// 0 is the start and 4 the end; 1 and 2 are the two parties of the responsable record, 3 the copy
// for neither. With both wanted the run is 0, 1, 2, 4; with the second alone 0, 2, 4; with none 0,
// 3, 4.
uint8_t ExemplaireReleveSuivant(uint8_t Exemplaire, bool Premier, bool Second) {
  switch (Exemplaire) {
    case 0: return Premier ? 1 : Second ? 2 : 3;
    case 1: return Second ? 2 : 4;
    default: return 4;
  }
}

void DeterminerExemplaireReleve(uint8_t& Exemplaire) {
  bool premier = false, second = false;
  TypeResponsable r;
  // Works on the current student record, which the caller must have set. Without a student or a
  // responsable both flags stay false, and 0 leads to copy 3: the statement is still printed once.
  if (TableEleves != nullptr && NumeroEnregistrement(TableEleves) != 0 &&
      ResponsableEleve(NumeroEnregistrement(TableEleves), r)) {
    premier = r.Parties[0].Destinataire != 0;
    second = r.Parties[1].Destinataire != 0;
  }
  Exemplaire = ExemplaireReleveSuivant(Exemplaire, premier, second);
}

// Largeurs holds the measured widths with their padding, 0 for an empty column; blank grade
// columns are added to fill W. With W 1000, u 20, LargeurNote 80, widths 200 and 100, S true, G 3
// and F false, g is 80, n is 700 / 80 + 2 = 10, and the pitches are 200, 100 and eight times 87.
std::vector<int32_t> PasColonnesReleve(const std::vector<int32_t>& Largeurs, int32_t W, int32_t u,
                                       int32_t LargeurNote, bool S, int32_t G, bool F) {
  auto mesure = [&Largeurs](std::size_t i) -> int64_t { return i < Largeurs.size() ? Largeurs[i] : 0; };
  const int64_t w1 = mesure(0), w2 = mesure(1);
  const int64_t demi = 2 * static_cast<int64_t>(u / 2);
  int64_t g = static_cast<int64_t>(LargeurNote) + u;
  if (g > demi) g -= demi;
  g = std::max<int64_t>(g, 1);
  const int64_t s = S ? 1 : 0;
  // The first two columns are taken off at their own widths and counted back by the two added
  // terms. Without S, w2 is the first grade column.
  const int64_t colonnes = (W - w1 - w2) / g + (w2 > 0 ? 1 : 0) + 1;
  // Never fewer columns than the statement has, never more than the width can hold.
  const int64_t n = std::clamp<int64_t>(colonnes, s + std::max(G, 0) + 1, std::max<int64_t>(s + G + 1, W + 2));
  const int64_t partage = S ? n - 2 : n - 1;
  const int64_t reste = S ? W - w1 - w2 : W - w1;
  std::vector<int32_t> pas(static_cast<std::size_t>(n));
  int64_t precedent = 0;
  for (std::size_t i = 0; i < pas.size(); ++i) {
    const int64_t m = mesure(i);
    int64_t t;
    if (F && G == 0)
      t = m != 0 ? m : static_cast<int64_t>(LargeurNote) + u;
    else if (F)
      t = m != 0 ? u + m : precedent;
    else if (i == 0)
      t = u + w1;
    else if (i == 1 && S)
      t = u + w2;
    else
      // Nothing left to share: the grade columns get no width.
      t = partage > 0 ? u + std::max<int64_t>(reste / partage, 0) : 0;
    // Kept before demi is taken off, so that a column without a measure repeats the full pitch and
    // loses demi once, like its neighbour.
    precedent = t;
    if (t > demi) t -= demi;
    pas[i] = static_cast<int32_t>(std::clamp<int64_t>(t, 0, std::numeric_limits<int32_t>::max()));
  }
  return pas;
}

namespace {

// One statement row's texts, read once for measuring and drawing.
struct LigneReleveImprimee {
  uint32_t Groupe = 0;
  QString Matiere, Professeur, SousMatiere, AutreProfesseur;
  // Each list gets G entries, empty where the grade is missing, so that an index names the same
  // grade column in all three.
  QStringList Dates, Notes, Coefficients;
};

struct EtatReleves {
  // The engine's statement model.
  ContexteReleve* Contexte = nullptr;
  // Settings.
  bool Portrait = false, Appreciation = false, Adresse = false, EnTete = false, AvecCoefficients = false;
  QString Titre, Pied;
  // Geometry of the job.
  int32_t u = 1, W = 0, H = 0, H2 = 0, s = 0, m = 1, r = 1, T0 = 0, b = 0;
  // The small texts (grade dates, the page line): two thirds of u, not below the legible floor.
  int32_t Petite = 1;
  // The bottom of the title block's right-hand lines, above the address box.
  int32_t BasTitre = 0;
  // Runs on over students and copies; BlocTitre raises it before printing it.
  int32_t Page = 0;
  // The statement being printed.
  std::vector<LigneReleveImprimee> Lignes;
  // G grade columns follow the subject column and, when S, the sub-subject column. L is the number
  // of text lines in a row, 3 when the coefficients take one.
  int32_t G = 0;
  bool S = false;
  int32_t L = 2;
  std::vector<int32_t> Largeurs, Pas;
  // True when the measured columns together are narrower than W: they then keep their own widths
  // and the frame stops 2 * u short of W.
  bool F = false;
  QString Eleve, Classe;
};

// Set by MoteurRelevesNotes and cleared when it leaves. The helpers use it without a test, so they
// must not be called outside a run.
EtatReleves* E = nullptr;


void Plume(int Largeur) { Imprimante.Canvas().Pen.setWidth(Largeur); }

void TraitVertical(int32_t X, int32_t Y1, int32_t Y2) {
  AllerA(X, Y1);
  TracerVers(X, Y2);
}

// Paragraphs cut at their line breaks and filled word by word (each word with its blank) while
// narrower than Largeur; a word wider than the line is cut. At most Maximum lines.
QStringList RemplirMots(const QString& Texte, int32_t Largeur, int Maximum) {
  QStringList lignes;
  QString t = Texte;
  // The pairs go first, else one CRLF would count as two breaks.
  t.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
  for (const QString& paragraphe : t.split(u'\n')) {
    QString ligne, reste = paragraphe;
    while (!reste.isEmpty() && lignes.size() < Maximum) {
      const qsizetype blanc = reste.indexOf(u' ');
      QString mot = blanc < 0 ? reste : reste.left(blanc + 1);
      if (LargeurTexte(ligne + mot) < Largeur) {
        ligne += mot;
        reste.remove(0, mot.size());
        continue;
      }
      // A line that already holds words is closed as it stands, and the word is tried again on an
      // empty one. Taking at least one character there lets the loop end however small Largeur is.
      if (ligne.isEmpty()) {
        // Alone and too wide: as much of it as fits, at least one character.
        qsizetype n = 1;
        while (n < mot.size() && LargeurTexte(mot.left(n + 1)) < Largeur) ++n;
        ligne = mot.left(n);
        reste.remove(0, n);
      }
      lignes << ligne;
      ligne.clear();
    }
    if (lignes.size() >= Maximum) break;
    // An empty paragraph adds no line, so blank lines in the text close up.
    if (!ligne.isEmpty()) lignes << ligne;
  }
  return lignes;
}

// ---- Statement rows ----

void LireLignes() {
  EtatReleves& e = *E;
  e.Lignes.clear();
  e.G = std::max(e.Contexte->NombreDevoirsMax, 0);
  e.S = e.Contexte->ColonneSousServices != 0;
  const uint32_t n = NombreLignesReleve();
  for (uint32_t i = 1; i <= n; ++i) {
    // A row that cannot be reached is left out, so Lignes may hold fewer than n. The text calls
    // below read the row reached here.
    if (!AllerLigneReleve(i)) continue;
    LigneReleveImprimee l;
    l.Groupe = e.Contexte->Lignes->CleGroupe;
    l.Matiere = TexteMatiereReleve();
    l.Professeur = TexteProfesseurReleve();
    l.SousMatiere = TexteSousMatiereReleve();
    l.AutreProfesseur = TexteAutreProfesseurReleve();
    for (int32_t k = 1; k <= e.G; ++k) {
      const uint32_t note = static_cast<uint32_t>(k);
      if (!NoteReleveExiste(note)) {
        l.Dates << QString();
        l.Notes << QString();
        l.Coefficients << QString();
        continue;
      }
      l.Dates << TexteDateNoteReleve(note);
      l.Notes << TexteNoteReleve(note);
      // The grade TexteNoteReleve reached.
      l.Coefficients << TexteCoefficientCourt(e.Contexte->Notes->Coefficient);
    }
    e.Lignes.push_back(std::move(l));
  }
}

// Compares with the row just before, so the rows of a group must follow each other. A group
// carried over a page break does not get its subject again. The index must be within Lignes.
bool TeteDeGroupe(std::size_t i) { return i == 0 || E->Lignes[i - 1].Groupe != E->Lignes[i].Groupe; }

void MesurerColonnes() {
  EtatReleves& e = *E;
  const int32_t u = e.u;
  const std::size_t s = e.S ? 1 : 0;
  e.L = e.AvecCoefficients && e.G > 0 ? 3 : 2;
  // Column 0 is the subject, column 1 the sub-subject when S; the grades start at s + 1.
  std::vector<int32_t> w(s + static_cast<std::size_t>(e.G) + 1, 0);
  if (e.G == 0) {
    PolicePage(u);
    const int32_t a = LargeurTexte(u"AAAAAAAAAAAAAAAA"_s);
    w[0] = a;
    if (e.S) w[1] = a;
  }
  auto garder = [&w](std::size_t c, const QString& t) { w[c] = std::max(w[c], LargeurTexte(t)); };
  for (std::size_t i = 0; i < e.Lignes.size(); ++i) {
    const LigneReleveImprimee& l = e.Lignes[i];
    if (TeteDeGroupe(i)) {
      // Each text is measured in the font DessinerLigneReleve writes it in, so a change of font
      // there has to be made here too.
      PolicePage(u, e.S);
      garder(0, l.Matiere);
      PolicePage(u);
      garder(0, l.Professeur);
    }
    if (e.S) {
      PolicePage(u, true);
      garder(1, l.SousMatiere);
      PolicePage(u);
      garder(1, l.AutreProfesseur);
    }
    PolicePage(e.Petite);
    for (int32_t k = 0; k < e.G; ++k) garder(s + 1 + static_cast<std::size_t>(k), l.Dates[k]);
    PolicePage(u, true);
    for (int32_t k = 0; k < e.G; ++k) garder(s + 1 + static_cast<std::size_t>(k), l.Notes[k]);
  }
  int64_t somme = 0;
  for (int32_t& x : w) {
    // An empty column stays at 0, which PasColonnesReleve takes as no measure. With u 20, texts of
    // 160, 60 and 0 give 200, 100 and 0; the sum of 300 is below a W of 1000, so F is true.
    if (x != 0) x += 2 * u;
    somme += x;
  }
  e.F = somme < e.W;
  e.Largeurs = w;
  PolicePage(u);
  e.Pas = PasColonnesReleve(w, e.W, u, LargeurTexte(u"020,000"_s), e.S, e.G, e.F);
}

// A text in the cell between the lines Gauche and Droite, clear of both: from X, or ending at X
// (brought back inside the cell), in the current font made smaller down to the legible floor
// when it is too wide, cut with "…" at the floor.
void Ecrire(const QString& Texte, int32_t X, int32_t Y, int32_t Gauche, int32_t Droite, bool ADroite) {
  if (Texte.isEmpty()) return;
  // With u 20 the gap is 5: in a cell from 100 to 200, a text meant to end at 210 ends at 195 and
  // has 195 - 100 - 5 = 90 to fill.
  const int32_t jeu = std::max(E->u / 4, 1);
  if (ADroite) {
    const int32_t fin = std::min(X, Droite - jeu);
    ImprimerTexteTronqueADroite(fin - Gauche - jeu, fin, Y, Texte);
  } else {
    const int32_t debut = std::max(X, Gauche + jeu);
    ImprimerTexteTronque(Droite - jeu - debut, debut, Y, Texte);
  }
}

// A grade's date as the cell can hold it at the floor: whole, else without its year.
QString DateDansLaCase(const QString& Date, int32_t Largeur) {
  // A text that is not ten characters with slashes in third and sixth place passes unchanged;
  // otherwise the short form is its first five characters.
  if (Date.size() != 10 || Date[2] != u'/' || Date[5] != u'/') return Date;
  const int32_t police = HauteurPoliceImprimante();
  // The floor height is set for the measure alone and the font put back, since Ecrire starts from
  // the current font.
  AppliquerHauteurPolice(std::min(police, HauteurPlancherImprimante()));
  const bool entiere = LargeurTexte(Date) + 2 <= Largeur;
  AppliquerHauteurPolice(police);
  return entiere ? Date : Date.left(5);
}

void DessinerLigneReleve(std::size_t i, int32_t y, bool PremiereDeLaPage) {
  const EtatReleves& e = *E;
  const LigneReleveImprimee& l = e.Lignes[i];
  const int32_t u = e.u;
  const std::size_t s = e.S ? 1 : 0;
  const bool tete = TeteDeGroupe(i);
  // The column lines: the cell c runs from Ligne(c) to Ligne(c + 1).
  const int32_t fin = e.F ? e.W - 2 * u : e.W;
  std::vector<int32_t> lignes(e.Pas.size() + 1, 0);
  {
    // The lines are worked out ahead because a text needs the edge to its right as well. This walk
    // must advance as the drawing one below does, and it stops at fin so that added columns do not
    // pass the frame.
    int32_t x = u / 2;
    for (std::size_t c = 0; c < e.Pas.size(); ++c) {
      if (c >= 1) lignes[c] = std::min(e.G == 0 ? x : x - u, fin);
      x += e.Pas[c];
    }
    lignes[e.Pas.size()] = fin;
  }
  // The first line holds the subjects and the dates, the second the teachers, the last the grades.
  // With L 2 the grades share the teachers' line; with L 3 the second line takes the coefficients
  // in brackets and the grades go below.
  for (int32_t k = 1; k <= e.L; ++k) {
    const int32_t yk = y + (k - 1) * e.r;
    int32_t x = u / 2;
    for (std::size_t c = 0; c < e.Pas.size(); ++c) {
      const int32_t t = e.Pas[c];
      if (c == 0) {
        if (tete && k <= 2) {
          PolicePage(u, k == 1 && e.S);
          Ecrire(k == 1 ? l.Matiere : l.Professeur, e.F ? x + u : x, yk, lignes[0], lignes[1], false);
        }
      } else if (c == 1 && e.S) {
        if (k <= 2) {
          PolicePage(u, k == 1);
          Ecrire(k == 1 ? l.SousMatiere : l.AutreProfesseur, x + t - (e.F ? u / 2 + u : 3 * (u / 2)), yk, lignes[1],
                 lignes[2], true);
        }
      } else if (c - 1 - s < static_cast<std::size_t>(e.G)) {
        // The subtraction cannot wrap, as column 1 is taken by the branch above when s is 1.
        // Columns past the last grade stay blank.
        const std::size_t n = c - 1 - s;
        const int32_t droite = x + t - (e.F ? 2 * u : u);
        const int32_t gauche = lignes[c], apres = lignes[c + 1];
        if (k == 1) {
          PolicePage(e.Petite);
          Ecrire(DateDansLaCase(l.Dates[n], apres - gauche - 2 * std::max(u / 4, 1)), droite, yk, gauche, apres, true);
        } else if (k == e.L) {
          PolicePage(u, true);
          Ecrire(l.Notes[n], droite, yk, gauche, apres, true);
        } else if (!l.Notes[n].isEmpty()) {
          PolicePage(u, true);
          Ecrire(u"("_s + l.Coefficients[n] + u")"_s, droite, yk, gauche, apres, true);
        }
      }
      // The column lines span the whole table, from T0 to H2, so one text line per row is enough
      // to draw them; without grades the first row of the page does it.
      if (k == 1 && c >= 1) {
        if (e.G == 0) {
          if (PremiereDeLaPage && x < e.W - t) TraitVertical(x, e.T0, e.H2);
        } else if (e.F ? x < e.W - t : x < e.W) {
          TraitVertical(x - u, e.T0, e.H2);
        }
      }
      x += t;
    }
  }
  const int32_t sous = y + e.L * e.r;
  const bool memeGroupe = i + 1 < e.Lignes.size() && !TeteDeGroupe(i + 1);
  // Between rows of one group the rule leaves the subject cell open and starts at the first column
  // line: with grades, u 20 and a first width of 200, the pitch is 200 and the line stands at 10 +
  // 200 - 20 = 190, which is 200 - 10.
  DessinerLigne(memeGroupe ? (e.Largeurs.empty() ? 0 : e.Largeurs[0]) - u / 2 : 0, fin, sous);
  PolicePage(u);
}

// ---- Page blocks ----

void PiedReleve() {
  const EtatReleves& e = *E;
  PolicePage(4 * e.u / 3);
  const int32_t pas = std::max(e.u, e.s / 60);
  const QStringList lignes = RemplirMots(e.Pied, e.W, 5);
  // The foot is written below H, outside the table, in five lines at most.
  for (qsizetype i = 0; i < lignes.size(); ++i) ImprimerTexte(0, e.H + static_cast<int32_t>(i + 1) * pas, lignes[i]);
  PolicePage(e.u);
}

void BoiteEnTete() {
  const EtatReleves& e = *E;
  // PreparerGeometrie places e.b 2 * u to the right of this box: with m 50 and u 20, h is 210, the
  // box ends at 630 and e.b is 670. The two formulas have to change together.
  const int32_t h = 5 * e.m - 2 * e.u;
  Plume(5);
  PolicePage(2 * e.u);
  DessinerEnTeteEtablissement(VekCanvasDestination, RectangleImprime(0, 0, 3 * h, h), true);
  DessinerCadre(0, 0, 3 * h, h);
  Plume(1);
}

// The address box, below the title block's right-hand lines; returns its bottom.
int32_t BoiteAdresse(uint8_t Copie, int32_t Gauche, int32_t Droite, int32_t Haut, int32_t Hauteur) {
  const EtatReleves& e = *E;
  // Relies on the BasTitre of the current page, so BlocTitre must have run first.
  Haut = std::max(Haut, e.BasTitre + e.u / 2);
  // Without a party there is no box, but the same bottom is returned, so the table starts where it
  // would with one.
  if (Copie != 1 && Copie != 2) return Haut + Hauteur;
  DessinerCadre(Gauche, Haut, Droite, Haut + Hauteur);
  TypeResponsable r;
  if (!ResponsableEleve(NumeroEnregistrement(TableEleves), r)) return Haut + Hauteur;
  const TypePartieResponsable& p = r.Parties[Copie - 1];
  const QStringList lignes = AdresseResponsable(p, TexteCivilite(p.Civilite));
  // Every line inside the box: the font lowered until they fit, not below the legible floor.
  int32_t police = e.s / 43;
  const int32_t plancher = HauteurPlancherImprimante();
  // Lowers the font one pixel at a time: with u 20, a height of 200 and 6 lines, it stops once a
  // line is 28 high or less, as 20 + 6 * 28 = 188 is within 190. Lines that still do not fit at
  // the floor are dropped below.
  for (;; --police) {
    PolicePage(police);
    if (e.u + lignes.size() * HauteurTexte(u"A"_s) <= Hauteur - e.u / 2 || police <= plancher) break;
  }
  const int32_t pas = HauteurTexte(u"A"_s);
  int32_t y = Haut + e.u;
  for (const QString& l : lignes) {
    if (y + pas > Haut + Hauteur) break;
    ImprimerTexteTronque(Droite - Gauche - 2 * e.u, Gauche + e.u, y, l);
    y += pas;
  }
  return Haut + Hauteur;
}

void BlocTitre() {
  EtatReleves& e = *E;
  const int32_t u = e.u, W = e.W, b = e.b;
  const int32_t q = 5 * e.m / 6;
  ++e.Page;
  PolicePage(e.Petite);
  const QString p = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"  "_s +
                    Traduire("WinPrAb2Page", u"Page :"_s) + u' ' + QString::number(e.Page);
  int32_t largeurP = LargeurTexte(p);
  // A stamp that would reach left of b, where the establishment's box may stand, is cut to the
  // room right of it.
  if (LargeurTexte(u"  "_s + p) > W - b) {
    ImprimerTexteTronque(W - b, b, 0, u"  "_s + p);
    largeurP = std::min(LargeurTexte(p), W - b);
  } else {
    ImprimerTexte(W - largeurP, 0, p);
  }
  const QString titre = QString(e.Titre).replace(u"\r\n"_s, u" "_s);
  if (!titre.isEmpty()) {
    PolicePage(e.s / 38, true);
    const int32_t place = W - largeurP - (e.EnTete ? b : 0);
    ReduirePoliceAuPlancher(titre, place);
    // Beside the establishment's box the title starts at b; without the box it is centred in the
    // room left of the stamp.
    const int32_t x = e.EnTete ? b : std::max((place - LargeurTexte(titre)) / 2, 0);
    ImprimerTexteTronque(place - (e.EnTete ? 0 : x), x, 0, titre);
  }
  int32_t xEleve = 0, yEleve = q, yClasse = 2 * q;
  // In portrait with both box and address, the student goes under the establishment's box at the
  // left edge; with the box otherwise, to its right on the third and fourth lines; without it, on
  // the first and second lines below the title.
  if (e.EnTete && e.Portrait && e.Adresse) {
    yEleve = 5 * e.m - u;
    yClasse = yEleve + q;
  } else if (e.EnTete) {
    xEleve = b;
    yEleve = 3 * q;
    yClasse = 4 * q;
  }
  // The right-hand lines first: the student and class lines keep clear of them and of the
  // address box.
  PolicePage(e.s / 37);
  const int32_t largeurEleve = LargeurTexte(e.Eleve);
  PolicePage(e.s / 43);
  const int32_t largeurClasse = LargeurTexte(e.Classe);
  std::map<int32_t, int32_t> debuts;  // by line, where its right-hand text begins
  // The text ends 2 * u before the right edge, or starts after b and the left-hand text's width
  // when it is too long for that. Its start is noted by line for limite, and the lowest bottom
  // goes to BasTitre for BoiteAdresse.
  auto aDroite = [&](const QString& Texte, int32_t Y, int32_t Sinon) {
    const int32_t l = LargeurTexte(Texte);
    const int32_t x = l + 2 * u < W ? W - 2 * u - l : std::min(b + Sinon, W - 2 * u);
    ImprimerTexteTronque(W - x, x, Y, Texte);
    debuts[Y] = x;
    e.BasTitre = std::max(e.BasTitre, Y + HauteurTexte(Texte));
  };
  e.BasTitre = 0;
  aDroite(Traduire("KalPrRelAnnee", u"Année "_s) + AnneeScolaire.EnQString(), 2 * q, largeurEleve);
  QString periode;
  TextePeriodeImprimee(periode, false);
  aDroite(Traduire("KalPrRelReleveDeNotes", u"Relevé de notes "_s) + periode.trimmed(), q, largeurClasse);
  // The left edge of the address box less u; the halves and thirds must match those EnTeteReleve
  // passes to BoiteAdresse.
  const int32_t droite = e.Adresse ? (e.Portrait || !e.EnTete ? W / 2 : 2 * W / 3) - u : W - 2 * u;
  // The lookup is by exact Y, so a right-hand text limits the student or class where both use the
  // same line, as at q and 2 * q; on other lines droite alone counts.
  auto limite = [&](int32_t Y) {
    const auto it = debuts.find(Y);
    return std::min(droite, it != debuts.end() ? it->second - u : droite) - xEleve;
  };
  PolicePage(e.s / 43, true);
  ImprimerTexteTronque(limite(yEleve), xEleve, yEleve, e.Eleve, CoupeNom);
  PolicePage(e.s / 43);
  ImprimerTexteTronque(limite(yClasse), xEleve, yClasse, e.Classe);
  PolicePage(u);
}

void EnTeteReleve(uint8_t Copie) {
  // Settles T0, the top of the table, and draws its frame, so it must run on each page before the
  // rows. In portrait with the establishment's box and no address, T0 keeps the 5 * m set by
  // PreparerGeometrie. With an address, the table starts at least u below the box.
  EtatReleves& e = *E;
  const int32_t u = e.u, W = e.W, m = e.m, H2 = e.H2;
  PolicePage(e.s / 38);
  if (e.Portrait) {
    if (e.EnTete) BoiteEnTete();
    if (!e.Adresse && !e.EnTete) e.T0 = 4 * m;
    BlocTitre();
    if (e.Adresse) {
      const int32_t bas = BoiteAdresse(Copie, W / 2, W - 2 * u, H2 / 12, 2 * u + 2 * H2 / 20 - 3 * u);
      e.T0 = std::max(8 * m, bas + u);
    }
  } else {
    if (e.EnTete) BoiteEnTete();
    // The title block first: the address box goes under its right-hand lines.
    if (e.Adresse) {
      e.T0 = 7 * m;
      BlocTitre();
      const int32_t bas = BoiteAdresse(Copie, e.EnTete ? 2 * W / 3 : W / 2, W - 2 * u, H2 / 11,
                                       7 * u / 2 + 2 * H2 / 20 - 2 * u);
      e.T0 = std::max(e.T0, bas + u);
    } else {
      e.T0 = e.EnTete ? 5 * m : 3 * m + m / 2;
      BlocTitre();
    }
  }
  PolicePage(u);
  DessinerRectangle(0, e.T0, e.F ? W - 2 * u : W, H2);
}

void BlocAppreciation(uint32_t Eleve) {
  const EtatReleves& e = *E;
  const QString texte = TexteAppreciationReleve(Eleve);
  PolicePage(e.s / 60, true);
  const QString titre = Traduire("KalPrRelAppreciation", u"Appréciation"_s);
  ImprimerTexte(4, e.H2 + 12, titre);
  const int32_t l = LargeurTexte(titre), h = HauteurTexte(titre);
  DessinerLigne(l + 12, e.W - 2 * e.u, e.H2 + 12 + h / 2);
  PolicePage(e.s / 60);
  // No limit on the lines here, unlike the foot, which stops at five.
  const QStringList lignes = RemplirMots(texte, e.W - 2 * e.u, std::numeric_limits<int>::max());
  for (qsizetype j = 0; j < lignes.size(); ++j) ImprimerTexte(4, e.H2 + 12 + static_cast<int32_t>(j + 1) * h, lignes[j]);
  PolicePage(e.u);
}

// ---- The run ----

void PreparerGeometrie() {
  EtatReleves& e = *E;
  const TypeParametresImpressionReleves& p = ParametresImpressionReleves;
  // The variant indexes the settings arrays, so it is held to 0 to 3.
  const uint8_t v = std::min<uint8_t>(VarianteReleves, 3);
  e.Portrait = p.Portrait[v] == 1;
  e.Appreciation = p.ImprimerAppreciation != 0;
  e.Adresse = p.ImprimerAdresseResponsable != 0;
  e.EnTete = p.ImprimerEnTeteEtablissement != 0;
  e.AvecCoefficients = p.ImprimerCoefficients != 0;
  e.Titre = p.TitreDePage[v].EnQString();
  e.Pied = p.PiedDePage[v].EnQString();
  auto marge = [](int32_t x) { return std::clamp(x, 0, 100); };
  PreparerPage(marge(p.MargeGauche[v]), marge(p.MargeHaut[v]), marge(p.MargeDroite[v]), marge(p.MargeBas[v]),
               std::clamp(p.TailleStandard[v], 1, 10), p.NomDuFont[v].EnQString(), e.Pied);
  e.u = std::max(TaillePolice, 1);
  e.W = LargeurUtile;
  e.H = HauteurUtile;
  // The appreciation takes its room from the table, which ends 4 * u higher.
  e.H2 = e.Appreciation ? e.H - 4 * e.u : e.H;
  // The shorter side of the sheet in both orientations, so that m and the fonts taken from s stay
  // alike.
  e.s = e.Portrait ? Imprimante.PageWidth() : Imprimante.PageHeight();
  e.m = std::max(e.s / 32, 1);
  e.r = std::max(6 * e.u / 5, 1);
  e.Petite = std::max(2 * e.u / 3, HauteurPlancherImprimante());
  e.T0 = 5 * e.m;
  // The title block's offset of the first page, kept on every page.
  const int32_t t = e.Portrait ? (e.Adresse || e.EnTete ? 5 * e.m : 4 * e.m)
                               : (e.Adresse || e.EnTete ? 5 * e.m : 3 * e.m + e.m / 2);
  e.b = 3 * (t - 2 * e.u) + 2 * e.u;
}

// The statement of the current student for one copy, on the page begun.
void ImprimerReleve(uint8_t Copie, uint32_t Eleve) {
  EtatReleves& e = *E;
  EnTeteReleve(Copie);
  int32_t y = e.T0;
  bool premiere = true;
  for (std::size_t i = 0; i < e.Lignes.size(); ++i) {
    if (y == e.T0) y = e.T0 + e.r;
    DessinerLigneReleve(i, y, premiere);
    premiere = false;
    const int32_t hauteur = (e.L + 1) * e.r;
    y += hauteur;
    // y already stands at the next row, which needs (L + 1) * r. With r 24 and L 3 that is 96, so
    // with H2 1000 the page ends once y passes 904. After the last row no page is begun.
    if (y > e.H2 - hauteur && i + 1 < e.Lignes.size()) {
      PiedReleve();
      TerminerPageImpression(0);
      ImprimerMarqueProduit();
      PolicePage(e.m);
      EnTeteReleve(Copie);
      y = e.T0;
      premiere = true;
    }
  }
  if (e.Appreciation) BlocAppreciation(Eleve);
  PiedReleve();
}

// The students of a class over the selected period, in the engine's own list.
std::vector<uint32_t> ElevesDeLaClasse(TypeListeEleves& Liste, uint32_t Classe) {
  std::vector<uint32_t> eleves;
  GardeListeEleves garde(&Liste);
  TypeTableauIndices ensemble;
  InitialiserEnsemble(ensemble);
  AjouterElement(Classe, ensemble);
  RemplirListeElevesSelection(3, ensemble);
  LibererEnsemble(ensemble);
  if (Liste.Lignes == nullptr) return eleves;
  // The numbers are copied out, so that printing a student can move table positions without
  // disturbing the loop over the class.
  for (PremierEnregistrement(Liste.Lignes, 1); StatutTable > 0; EnregistrementSuivant(Liste.Lignes, 1))
    eleves.push_back(Liste.Lignes->NumeroEleve);
  return eleves;
}

// The classes of "Extraction" (the selected ones, by their position in index 1) or "Tout"
// (all but the reserved first record, in index 2 order).
std::vector<uint32_t> ClassesAImprimer(const TDemandeImpression& Demande) {
  std::vector<uint32_t> classes;
  if (TableClasses == nullptr) return classes;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  if (Demande.Choix == ChoixExtraction) {
    // The map sorts the chosen classes by their place in the index and drops repeats; a class
    // whose record is not found is skipped.
    std::map<uint32_t, uint32_t> parPosition;
    const TypeTableauIndices& s = Demande.Selection(3);
    for (uint32_t i = 1; i <= s.Nombre; ++i) {
      AllerAEnregistrement(TableClasses, s[i]);
      if (StatutTable == StatutTrouve) parPosition.emplace(PositionDansIndex(TableClasses, 1), s[i]);
    }
    for (const auto& [position, numero] : parPosition) classes.push_back(numero);
  } else {
    for (PremierEnregistrement(TableClasses, 2); StatutTable > 0; EnregistrementSuivant(TableClasses, 2))
      if (NumeroEnregistrement(TableClasses) != 1) classes.push_back(NumeroEnregistrement(TableClasses));
  }
  std::erase_if(classes, [&Demande](uint32_t c) { return !ClasseImprimable(Demande, c); });
  return classes;
}

}  // namespace

void MoteurRelevesNotes(const TDemandeImpression& Demande) {
  EtatReleves etat;
  E = &etat;
  // Declared before the guards below, so it is destroyed after them: E still points to the state
  // while they clean up, even when an exception ends the run.
  struct Fin {
    ~Fin() { E = nullptr; }
  } finEtat;
  // The statement model works on the engine's own instances until the end, however it ends.
  ContexteReleve contexte;
  TypeListeServices services;
  TypeListeEleves eleves;
  GardeContexteReleve gardeContexte(&contexte);
  etat.Contexte = &contexte;
  GardeListeServices gardeServices(&services);
  // Declared after the context and service guards and so destroyed before them: the model and
  // lists are emptied while the engine's own instances are still in force.
  struct Liberer {
    TypeListeEleves& Eleves;
    ~Liberer() {
      ViderReleve();
      ViderListeServices();
      DetruireListeEleves(Eleves);
    }
  } liberer{eleves};
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);

  // Lots of students: the selection, or one per class.
  const bool parClasses = Demande.Choix != ChoixSelection && Demande.Onglet == OngletNotes && Demande.Liste == 3;
  std::vector<uint32_t> classes;
  std::vector<uint32_t> selection;
  if (parClasses)
    classes = ClassesAImprimer(Demande);
  else if (Demande.Choix == ChoixSelection)
    for (uint32_t i = 1; i <= Demande.ElevesChoisis.Nombre; ++i) {
      AllerAEnregistrement(TableEleves, Demande.ElevesChoisis[i]);
      if (StatutTable == StatutTrouve && ClasseImprimable(Demande, TableEleves->Annees[1].Classe))
        selection.push_back(Demande.ElevesChoisis[i]);
    }

  // The orientation is set before the job starts, and PreparerGeometrie reads the page's sides
  // after that.
  OrienterImprimante(ParametresImpressionReleves.Portrait[std::min<uint8_t>(VarianteReleves, 3)]);
  CommencerImpression();
  {
    // Ends the job however the block is left, by an exception too.
    struct FinTravail {
      ~FinTravail() { TerminerImpression(1); }
    } finTravail;
    PreparerGeometrie();
    ImprimerMarqueProduit();
    PolicePage(etat.m);
    bool pageEntamee = false;
    auto imprimerEleve = [&](uint32_t Eleve) {
      AllerAEnregistrement(TableEleves, Eleve);
      if (StatutTable != StatutTrouve) return;
      CalculerReleve(false);
      // The calculation may have moved the table, and the name, class and copies below are read
      // from the current record.
      AllerAEnregistrement(TableEleves, Eleve);
      LireLignes();
      // A student without rows gets no page, and pageEntamee stays as it was.
      if (!etat.Lignes.empty()) {
        etat.Eleve = NomPrenomsEleveCourant();
        NomClasseEleve(etat.Classe);
        MesurerColonnes();
        uint8_t copie = 0;
        DeterminerExemplaireReleve(copie);
        while (copie < 4) {
          // A page is ended only when another statement follows it.
          if (pageEntamee) {
            TerminerPageImpression(0);
            ImprimerMarqueProduit();
            PolicePage(etat.m);
          }
          ImprimerReleve(copie, Eleve);
          pageEntamee = true;
          // The next copy is chosen from the current record, which printing may have left.
          AllerAEnregistrement(TableEleves, Eleve);
          DeterminerExemplaireReleve(copie);
        }
      }
      ViderReleve();
    };
    if (parClasses) {
      for (uint32_t classe : classes) {
        // Pending messages are handled before the test, so that a stop asked for meanwhile is seen
        // before the next class is begun.
        TraiterMessagesEnAttente();
        if (!ImpressionAPoursuivre()) break;
        for (uint32_t eleve : ElevesDeLaClasse(eleves, classe)) {
          if (!ImpressionAPoursuivre()) break;
          imprimerEleve(eleve);
          TraiterMessagesEnAttente();
        }
      }
    } else {
      for (uint32_t eleve : selection) {
        if (!ImpressionAPoursuivre()) break;
        imprimerEleve(eleve);
        TraiterMessagesEnAttente();
      }
    }
    DernierePageImprimee();
    MontrerDernierApercu();
  }
}

void ImprimerRelevesNotes(const TDemandeImpression& Demande) {
  const QString texte = VekCanvasDestination.SurImprimante()
                            ? Traduire("KalPrRelImpressionEnCours", u"Impression en cours ..."_s)
                            : Traduire("KalPrRelVeuillezTraitementEnCours", u"Traitement en cours ..."_s);
  // The engine runs inside the wait window's call, with a text that depends on whether the canvas
  // is the printer's.
  PatienterImpression(texte, [&Demande] { MoteurRelevesNotes(Demande); }, Demande.Copies);
}
