#include "Kalprutl.h"


#include "AjustementTexte.h"
#include "Dates.h"
#include "KalFichier.h"
#include "KalPeriode.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QImage>
#include <QPainter>
#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QPrinter>

#include <algorithm>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace Kalprutl {
int32_t MargeGauche = 0, MargeHaut = 0, MargeDroite = 0, MargeBas = 0;
int32_t TaillePolice = 0;
int32_t DecalageX = 0;
int32_t LargeurUtile = 0;
int32_t HauteurUtile = 0;
}  // namespace Kalprutl

using namespace Kalprutl;

namespace {
// One for the program, so that it serves before the main window exists and without it.
TVekCanvasDestination DestinationPages;
}  // namespace

TVekCanvasDestination& VekCanvasDestination = DestinationPages;

const QString TexteMarqueProduit = u"Eskolan Etablissement"_s;

uint8_t PoursuivreApercu = 1;
uint8_t ImpressionDepuisApercu = 0;
uint8_t ApercuSansZoom = 1;
uint8_t ImpressionInterrompue = 0;

namespace {

// The font every new font gets, whatever the screen: the standard display's.
constexpr int32_t PixelsParPouce = 96;

QString NomPoliceCourant = u"Arial"_s;
int32_t HauteurPolice = 0;

int32_t LargeurPage() { return Imprimante.PageWidth(); }
int32_t HauteurPage() { return Imprimante.PageHeight(); }

QPaintDevice* AppareilMesures() {
  if (QPainter* p = Imprimante.PeintreTravail()) return p->device();
  return Imprimante.Handle();
}

// A text cut into lines for a width and a most lines.
struct CleCoupe {
  QString Texte;
  int32_t Largeur = 0;
  qsizetype Maximum = 0;
  bool operator==(const CleCoupe& Autre) const {
    return Largeur == Autre.Largeur && Maximum == Autre.Maximum && Texte == Autre.Texte;
  }
};

size_t qHash(const CleCoupe& Cle, size_t Graine = 0) { return qHashMulti(Graine, Cle.Texte, Cle.Largeur, Cle.Maximum); }

// Text widths and line heights already measured, per device resolution and font: a card
// measures the same labels and words again and again, and shaping a text is the costly part
// of printing.
// The lines a text is cut into for a width are remembered beside them, as they follow from
// the widths alone.
struct MemoireLargeurs {
  const QPaintDevice* Appareil = nullptr;
  int Resolution = 0;
  QFont Police;
  // By font as QFont compares them: its key would be written out at every change of font.
  QHash<QFont, QHash<QString, int32_t>> ParPolice;
  QHash<QString, int32_t>* Courante = nullptr;
  QHash<QFont, QHash<CleCoupe, QStringList>> CoupesParPolice;
  QHash<CleCoupe, QStringList>* CoupesCourantes = nullptr;
  QHash<QFont, int32_t> Hauteurs;
  int32_t* HauteurCourante = nullptr;
  qsizetype Nombre = 0;
};

MemoireLargeurs& Largeurs() {
  static MemoireLargeurs m;
  return m;
}

int32_t MargeALEchelle(int32_t Marge, int32_t Cote, int32_t Diviseur) {
  const int64_t v = static_cast<int64_t>(std::max(Marge, 0)) * std::max(Cote, 0) / Diviseur;
  return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---- Page setup and scaling ----

void MettreALEchelleSur(int32_t& Taille, int32_t W, int32_t H, int Orientation) {
  const bool portrait = Orientation == 0;
  const int32_t largeurA4 = portrait ? 210 : 297, hauteurA4 = portrait ? 297 : 210;
  MargeGauche = MargeALEchelle(MargeGauche, W, largeurA4);
  MargeDroite = MargeALEchelle(MargeDroite, W, largeurA4);
  MargeHaut = MargeALEchelle(MargeHaut, H, hauteurA4);
  MargeBas = MargeALEchelle(MargeBas, H, hauteurA4);
  const int64_t t = (static_cast<int64_t>(Taille) * 52 * H / (portrait ? 33840 : 23760)) * 96 / PixelsParPouce;
  Taille = static_cast<int32_t>(std::clamp<int64_t>(t, 1, std::numeric_limits<int32_t>::max()));
}

void MettreALEchelle(int32_t& Taille) {
  MettreALEchelleSur(Taille, LargeurPage(), HauteurPage(), Imprimante.Orientation());
}

namespace {

struct ClePolicePage {
  QString Nom;
  int32_t Hauteur = 0;
  bool Gras = false, Italique = false, Souligne = false;
  bool operator==(const ClePolicePage& Autre) const {
    return Hauteur == Autre.Hauteur && Gras == Autre.Gras && Italique == Autre.Italique && Souligne == Autre.Souligne &&
           Nom == Autre.Nom;
  }
};

size_t qHash(const ClePolicePage& Cle, size_t Graine = 0) {
  return qHashMulti(Graine, Cle.Nom, Cle.Hauteur, Cle.Gras, Cle.Italique, Cle.Souligne);
}

// The printer font of the current name at a height: a card changes font at every cell, and
// the same font object each time spares the painter from looking its engine up again.
void AppliquerPolice(int32_t Hauteur, bool Gras, bool Italique, bool Souligne) {
  HauteurPolice = Hauteur;
  static QHash<ClePolicePage, QFont> Polices;
  ClePolicePage cle{NomPoliceCourant, Hauteur, Gras, Italique, Souligne};
  auto it = Polices.constFind(cle);
  if (it == Polices.cend()) {
    if (Polices.size() > 4096) Polices.clear();
    QFont f = PolicePixels(NomPoliceCourant, Hauteur, Gras);
    f.setItalic(Italique);
    f.setUnderline(Souligne);
    it = Polices.insert(std::move(cle), f);
  }
  Imprimante.Canvas().Font = *it;
}

}  // namespace

void AppliquerHauteurPolice(int32_t Hauteur) {
  const QFont& police = Imprimante.Canvas().Font;
  AppliquerPolice(Hauteur, police.bold(), police.italic(), police.underline());
}

int32_t HauteurPoliceImprimante() { return HauteurPolice; }

void PolicePage(int32_t Hauteur, bool Gras, bool Italique) { AppliquerPolice(std::max(Hauteur, 1), Gras, Italique, false); }

void AppliquerNomPolice(const QString& Nom) {
  NomPoliceCourant = Nom.isEmpty() ? u"Arial"_s : Nom;
  AppliquerHauteurPolice(HauteurPolice);
}

void OrienterImprimante(uint8_t Portrait) {
  const int orientation = Portrait == 1 ? 0 : 1;
  // A later copy of a job written to a file goes on in the document the first one oriented.
  if (Imprimante.ImpressionEnCours && Imprimante.Orientation() == orientation) return;
  Imprimante.SetOrientation(orientation);
}

namespace {

// The memory of the current device and font, emptied when the device or its resolution changes
// or when it has grown too large.
MemoireLargeurs& MemoireCourante(QPaintDevice* Appareil) {
  constexpr qsizetype Limite = 200000;
  MemoireLargeurs& m = Largeurs();
  const QFont& police = Imprimante.Canvas().Font;
  const int resolution = Appareil != nullptr ? Appareil->logicalDpiX() : 0;
  if (Appareil != m.Appareil || resolution != m.Resolution || m.Nombre > Limite) {
    m.ParPolice.clear();
    m.Courante = nullptr;
    m.CoupesParPolice.clear();
    m.CoupesCourantes = nullptr;
    m.Hauteurs.clear();
    m.HauteurCourante = nullptr;
    m.Nombre = 0;
    m.Appareil = Appareil;
    m.Resolution = resolution;
  }
  if (m.Courante == nullptr || !(police == m.Police)) {
    m.Police = police;
    m.Courante = &m.ParPolice[police];
    m.CoupesCourantes = &m.CoupesParPolice[police];
    m.HauteurCourante = nullptr;
  }
  return m;
}

}  // namespace

int32_t LargeurTexte(const QString& Texte) {
  QPaintDevice* appareil = AppareilMesures();
  MemoireLargeurs& m = MemoireCourante(appareil);
  auto it = m.Courante->constFind(Texte);
  if (it != m.Courante->constEnd()) return *it;
  const int32_t largeur = QFontMetrics(m.Police, appareil).horizontalAdvance(Texte);
  m.Courante->insert(Texte, largeur);
  ++m.Nombre;
  return largeur;
}

int32_t LargeurTexteAuPlancher(const QString& Texte) {
  QPaintDevice* appareil = AppareilMesures();
  QFont police = Imprimante.Canvas().Font;
  const int plancher = HauteurPlancherPolice(appareil);
  if (HauteurPixelsPolice(police, appareil) <= plancher) return LargeurTexte(Texte);
  police.setPixelSize(plancher);
  return AvanceTexte(police, appareil, Texte);
}

const QStringList* LignesMemorisees(const QString& Texte, int32_t Largeur, qsizetype Maximum) {
  MemoireLargeurs& m = MemoireCourante(AppareilMesures());
  auto it = m.CoupesCourantes->constFind(CleCoupe{Texte, Largeur, Maximum});
  return it != m.CoupesCourantes->constEnd() ? &*it : nullptr;
}

void MemoriserLignes(const QString& Texte, int32_t Largeur, qsizetype Maximum, const QStringList& Lignes) {
  MemoireLargeurs& m = MemoireCourante(AppareilMesures());
  m.CoupesCourantes->insert(CleCoupe{Texte, Largeur, Maximum}, Lignes);
  ++m.Nombre;
}

int32_t HauteurTexte(const QString&) {
  QPaintDevice* appareil = AppareilMesures();
  MemoireLargeurs& m = MemoireCourante(appareil);
  if (m.HauteurCourante == nullptr) {
    auto it = m.Hauteurs.find(m.Police);
    if (it == m.Hauteurs.end()) it = m.Hauteurs.insert(m.Police, QFontMetrics(m.Police, appareil).height());
    m.HauteurCourante = &*it;
  }
  return *m.HauteurCourante;
}

void PreparerPage(int32_t AMargeGauche, int32_t AMargeHaut, int32_t AMargeDroite, int32_t AMargeBas, int32_t Taille,
                  const QString& NomDuFont, const QString& PiedDePage) {
  MargeGauche = AMargeGauche;
  MargeHaut = AMargeHaut;
  MargeDroite = AMargeDroite;
  MargeBas = AMargeBas;
  TaillePolice = Taille;
  DecalageX = 0;
  NomPoliceCourant = NomDuFont.isEmpty() ? u"Arial"_s : NomDuFont;
  MettreALEchelle(TaillePolice);
  Imprimante.Canvas().Font.setBold(false);
  Imprimante.Canvas().Font.setItalic(false);
  Imprimante.Canvas().Font.setUnderline(false);
  AppliquerHauteurPolice(TaillePolice);
  LargeurUtile = LargeurPage() - MargeGauche - MargeDroite;
  HauteurUtile = HauteurPage() - MargeHaut - MargeBas;
  HauteurUtile -= HauteurPiedDePage(LargeurUtile, PiedDePage) + TaillePolice;
}

// ---- Drawing ----

void ImprimerTexte(int32_t X, int32_t Y, const QString& Texte) {
  const int32_t x = std::max(0, X + MargeGauche + DecalageX);
  if (ObservationTexte()) {
    // A line that runs past the paper's right edge is cut by it.
    const int32_t largeur = LargeurTexte(Texte);
    if (x + largeur > LargeurPage()) SignalerTexteRogne(Texte, QRect(x, Y + MargeHaut, LargeurPage() - x, 1), largeur);
  }
  VekCanvasDestination.TextOut(x, std::max(0, Y + MargeHaut), Texte);
}

QString TexteAjuste(const QString& Texte, int32_t Largeur, QFont& Police, Qt::TextElideMode Coupe) {
  Police = Imprimante.Canvas().Font;
  // Most cells fit with room to spare: their width is known already.
  if (LargeurTexte(Texte) + 2 <= Largeur) return Texte;
  return AjusterTexteLigne(Police, AppareilMesures(), Texte, Largeur, Coupe);
}

namespace {

// Writes Texte in Police at (X, Y), the line's baseline kept where the canvas font puts it.
void ImprimerEnPolice(int32_t X, int32_t Y, const QString& Texte, const QFont& Police) {
  QFont& courante = Imprimante.Canvas().Font;
  if (Police == courante) {
    ImprimerTexte(X, Y, Texte);
    return;
  }
  const QFont sauvee = courante;
  QPaintDevice* appareil = AppareilMesures();
  const int32_t descente = QFontMetrics(sauvee, appareil).ascent() - QFontMetrics(Police, appareil).ascent();
  courante = Police;
  ImprimerTexte(X, Y + std::max(0, descente), Texte);
  courante = sauvee;
}

}  // namespace

void ImprimerTexteTronque(int32_t Largeur, int32_t X, int32_t Y, const QString& Texte, Qt::TextElideMode Coupe) {
  QFont police;
  const QString t = TexteAjuste(Texte, Largeur, police, Coupe);
  ImprimerEnPolice(X, Y, t, police);
}

void ImprimerTexteTronqueADroite(int32_t Largeur, int32_t XDroite, int32_t Y, const QString& Texte) {
  QFont police;
  const QString t = TexteAjuste(Texte, Largeur, police);
  ImprimerEnPolice(XDroite - QFontMetrics(police, AppareilMesures()).horizontalAdvance(t), Y, t, police);
}

void ImprimerLigneEnTete(int32_t X, int32_t Largeur, int32_t Y, const QString& Gauche, const QString& Droite) {
  AppliquerHauteurPolice(std::max(HauteurPolice, HauteurPlancherImprimee()));
  const QString blanc = u"  "_s;
  if (LargeurTexte(Gauche + blanc + Droite) > Largeur) ReduirePoliceAuPlancher(Gauche + blanc + Droite, Largeur);
  const int32_t droite = std::min(LargeurTexte(Droite), Largeur);
  ImprimerTexteTronqueADroite(Largeur, X + Largeur, Y, Droite);
  const int32_t place = Largeur - droite - LargeurTexte(blanc);
  if (!Gauche.isEmpty() && place > 0) ImprimerTexteTronque(place, X, Y, Gauche);
}

int32_t ImprimerTitreColonne(int32_t Largeur, int32_t X, int32_t Y, int32_t Interligne, const QString& Texte) {
  QFont police;
  const QString t = TexteAjuste(Texte, Largeur, police);
  if (t == Texte || !Texte.contains(u' ')) {
    ImprimerEnPolice(X, Y, t, police);
    return 1;
  }
  // Too wide at the floor on one line: the two lines whose font is the largest, the second on Y.
  QFont meilleure;
  QString haut, bas;
  int meilleurePixels = 0;
  for (qsizetype i = Texte.indexOf(u' '); i >= 0; i = Texte.indexOf(u' ', i + 1)) {
    const QString a = Texte.left(i).trimmed(), b = Texte.mid(i + 1).trimmed();
    if (a.isEmpty() || b.isEmpty()) continue;
    QFont pa, pb;
    const bool entiers = TexteAjuste(a, Largeur, pa) == a && TexteAjuste(b, Largeur, pb) == b;
    if (!entiers) continue;
    QFont& plusPetite = HauteurPixelsPolice(pa, AppareilMesures()) <= HauteurPixelsPolice(pb, AppareilMesures()) ? pa : pb;
    const int pixels = HauteurPixelsPolice(plusPetite, AppareilMesures());
    if (pixels > meilleurePixels) {
      meilleurePixels = pixels;
      meilleure = plusPetite;
      haut = a;
      bas = b;
    }
  }
  if (meilleurePixels == 0) {
    ImprimerEnPolice(X, Y, t, police);
    return 1;
  }
  ImprimerEnPolice(X, Y - std::min(Interligne, QFontMetrics(meilleure, AppareilMesures()).height()), haut, meilleure);
  ImprimerEnPolice(X, Y, bas, meilleure);
  return 2;
}

void AllerA(int32_t X, int32_t Y) { VekCanvasDestination.MoveTo(X + MargeGauche + DecalageX, Y + MargeHaut); }

void TracerVers(int32_t X, int32_t Y) { VekCanvasDestination.LineTo(X + MargeGauche + DecalageX, Y + MargeHaut); }

void DessinerLigne(int32_t X1, int32_t X2, int32_t Y) {
  AllerA(X1, Y);
  TracerVers(X2, Y);
}

void DessinerRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  AllerA(X1, Y1);
  TracerVers(X1, Y2);
  TracerVers(X2, Y2);
  TracerVers(X2, Y1);
  TracerVers(X1, Y1);
}

void DessinerCadre(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { DessinerRectangle(X1, Y1, X2, Y2); }

void DessinerRectanglePlein(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  VekCanvasDestination.Rectangle(X1 + MargeGauche + DecalageX, Y1 + MargeHaut, X2 + MargeGauche + DecalageX,
                                 Y2 + MargeHaut);
}

QRect RectangleImprime(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  return QRect(QPoint(X1 + MargeGauche + DecalageX, Y1 + MargeHaut),
               QPoint(X2 + MargeGauche + DecalageX - 1, Y2 + MargeHaut - 1));
}

void DessinerParallelogramme(int32_t Decalage, int32_t X, int32_t Y, int32_t Largeur, int32_t Hauteur) {
  AllerA(X, Y);
  TracerVers(X + Largeur, Y);
  TracerVers(X + Decalage + Largeur, Y - Hauteur);
  TracerVers(X + Decalage, Y - Hauteur);
  TracerVers(X, Y);
}

void DessinerTexteIncline(int32_t X, int32_t Y, int32_t Unite, int32_t Hauteur, int32_t Retrait, int32_t Angle,
                          const QString& Texte) {
  if (Y < Hauteur) Y = Hauteur;
  QRect r = RectangleImprime(X + Unite / 2, Y - Hauteur, X + 6 * Unite, Y + Hauteur);
  ReduirePoliceAHauteur(Texte, Hauteur);
  VekCanvasDestination.DessinerTexte(r, r.left() + Unite / 5, r.bottom() + 1 - Hauteur - Retrait, Angle, DT_CENTER,
                                     Texte);
}

// ---- Font fitting ----

int32_t HauteurPlancherImprimee() { return HauteurPlancherPolice(AppareilMesures()); }

void ReduirePoliceALargeur(const QString& Texte, int32_t Largeur) {
  while (LargeurTexte(Texte) > Largeur && HauteurPolice > 1) AppliquerHauteurPolice(HauteurPolice - 1);
}

int32_t HauteurPlancherImprimante() { return HauteurPlancherPolice(AppareilMesures()); }

void ReduirePoliceAuPlancher(const QString& Texte, int32_t Largeur) {
  const int32_t plancher = HauteurPlancherImprimante();
  while (LargeurTexte(Texte) > Largeur && HauteurPolice > plancher) AppliquerHauteurPolice(HauteurPolice - 1);
}

void ReduirePoliceAHauteur(const QString& Texte, int32_t Hauteur) {
  if (HauteurTexte(Texte) > Hauteur) AppliquerHauteurPolice(Hauteur);
}

// ---- Page furniture ----

void ImprimerMarqueProduit() {
  const int32_t memoire = HauteurPolice;
  const int32_t H = HauteurPage();
  // Its height follows the page's, never under the legible floor.
  const int32_t h = std::max(Imprimante.Orientation() == 1 ? H / 122 : H / 180, HauteurPlancherImprimee());
  AppliquerHauteurPolice(std::max(h, 1));
  VekCanvasDestination.TextOut(LargeurPage() - LargeurTexte(TexteMarqueProduit), H - h, TexteMarqueProduit);
  AppliquerHauteurPolice(memoire);
}

int32_t HauteurPiedDePage(int32_t Largeur, const QString& Texte) {
  // Measured at the standard height, so that the block holds the footer lines the engines print
  // one standard line apart below the body.
  const int32_t memoire = HauteurPolice;
  AppliquerHauteurPolice(TaillePolice);
  int32_t somme = TaillePolice;
  QString reste = Texte, ligne;
  int lignes = 0;
  for (int i = 0; i < 6 && lignes < 6; ++i) {
    ExtraireLigne(reste, ligne);
    const int32_t w = LargeurTexte(ligne), h = HauteurTexte(ligne);
    if (w < Largeur) {
      somme += h;
      lignes += 1;
    } else if (static_cast<int64_t>(w) < 2 * static_cast<int64_t>(Largeur)) {
      somme += 2 * h;
      lignes += 2;
    } else {
      somme += 3 * h;
      lignes += 3;
    }
  }
  AppliquerHauteurPolice(memoire);
  return somme;
}

void ImprimerPiedDePage(const QString& PiedDePage, int32_t X0, int32_t L) {
  Imprimante.Canvas().Font.setBold(false);
  Imprimante.Canvas().Font.setItalic(false);
  Imprimante.Canvas().Font.setUnderline(false);
  AppliquerHauteurPolice(std::max(TaillePolice * 2 / 3, 1));
  QString enAttente, reste = PiedDePage;
  for (int i = 1; i <= 5 && !(reste.isEmpty() && enAttente.isEmpty()); ++i) {
    if (enAttente.isEmpty()) ExtraireLigne(reste, enAttente);
    QString sortie;
    while (!enAttente.isEmpty()) {
      const qsizetype blanc = enAttente.indexOf(u' ');
      const QString mot = blanc < 0 ? enAttente : enAttente.left(blanc + 1);
      if (LargeurTexte(sortie) + LargeurTexte(mot) >= L - X0) break;
      sortie += mot;
      enAttente.remove(0, mot.size());
    }
    ImprimerTexte(X0, HauteurUtile + i * TaillePolice, sortie);
  }
}

// ---- Text helpers ----

void ExtraireLigne(QString& Texte, QString& Ligne) {
  const qsizetype cr = Texte.indexOf(u'\r');
  if (cr < 0) {
    Ligne = Texte;
    Texte.clear();
    return;
  }
  Ligne = Texte.left(cr);
  Texte.remove(0, std::min(cr + 2, Texte.size()));
}

void TronquerTexte(QString& Texte, int32_t Largeur) {
  if (LargeurTexte(Texte) <= Largeur) return;
  // What is cut shows it: the text ends with an ellipsis.
  const QChar points(0x2026);
  while (!Texte.isEmpty() && LargeurTexte(Texte + points) > Largeur) Texte.chop(1);
  if (!Texte.isEmpty()) Texte += points;
}

void CouperTexteAuxVirgules(QString& Reste, QString& Ligne, int32_t Largeur) {
  if (LargeurTexte(Reste) <= Largeur) {
    Ligne = Reste;
    Reste.clear();
  } else {
    Ligne.clear();
    int morceaux = 0;
    QString ligneAvant, resteAvant;
    if (Reste.contains(u',')) {
      while (LargeurTexte(Ligne) < Largeur && !Reste.isEmpty()) {
        const qsizetype virgule = Reste.indexOf(u',');
        const qsizetype n = virgule < 0 ? Reste.size() : virgule + 1;
        ligneAvant = Ligne;
        resteAvant = Reste;
        Ligne += Reste.left(n);
        Reste.remove(0, n);
        ++morceaux;
      }
    } else {
      TronquerTexte(Reste, Largeur);
      Ligne = Reste;
      Reste.clear();
      morceaux = 1;
    }
    if (LargeurTexte(Ligne) > Largeur) {
      if (morceaux == 1) {
        TronquerTexte(Ligne, Largeur);
      } else {
        Ligne = ligneAvant;
        Reste = resteAvant;
      }
    }
  }
  qsizetype blancs = 0;
  while (blancs < Ligne.size() && Ligne[blancs] == u' ') ++blancs;
  Ligne.remove(0, blancs);
}

void TexteMarge(int32_t Dixiemes, QString& Texte) {
  // Shown with the user's decimal separator ("1,0" in French); ValeurMarge reads both.
  Texte = QString::number(Dixiemes / 10) + QLocale().decimalPoint() + QString::number(std::abs(Dixiemes % 10));
}

namespace {

// The integer value of a typed part: anything that is not a number counts 0.
int64_t ValeurEntiere(const QString& Texte) {
  bool ok = false;
  const qlonglong v = Texte.trimmed().toLongLong(&ok);
  if (!ok) return 0;
  return std::clamp<qlonglong>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

}  // namespace

int32_t ValeurMarge(const QString& Texte) {
  qsizetype separateur = Texte.indexOf(u',');
  if (separateur < 0) separateur = Texte.indexOf(u'.');
  int64_t v = separateur < 0 ? ValeurEntiere(Texte) * 10
                             : ValeurEntiere(Texte.left(separateur)) * 10 + ValeurEntiere(Texte.mid(separateur + 1));
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

namespace {

QString SansFonderie(const QString& Famille) {
  const qsizetype crochet = Famille.lastIndexOf(u" ["_s);
  return crochet > 0 && Famille.endsWith(u']') ? Famille.left(crochet) : Famille;
}

}  // namespace

QStringList NomsPolicesImprimante(const QStringList& Familles) {
  QStringList noms;
  noms.reserve(Familles.size());
  for (const QString& f : Familles) noms << SansFonderie(f);
  noms.sort(Qt::CaseInsensitive);
  noms.removeDuplicates();
  return noms;
}

QPixmap ImageCelluleBulletin() {
  QPixmap image(110, 44);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.drawRect(0, 0, 109, 43);
  QFont f(u"Arial"_s);
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  EcrireTexteAjuste(p, QRect(6, 4, 100, 16), u"DISCIPLINE"_s, DT_LEFT | DT_VCENTER);
  f.setBold(false);
  p.setFont(f);
  EcrireTexteAjuste(p, QRect(10, 22, 96, 16), u"Professeur"_s, DT_LEFT | DT_VCENTER);
  // The height measured: an arrow down the right side.
  p.drawLine(100, 4, 100, 39);
  p.drawLine(97, 7, 100, 4);
  p.drawLine(103, 7, 100, 4);
  p.drawLine(97, 36, 100, 39);
  p.drawLine(103, 36, 100, 39);
  return image;
}

void TextePeriodeImprimee(QString& Texte, bool AvecAnnee) {
  switch (ModeSelectionPeriode) {
    case 0:
      Texte += Traduire("KalPrUtlTousLesDevoirs", u"des tous les devoirs"_s);
      break;
    case 1:
      break;
    case 2:
    case 4: {
      QString nom;
      if (TablePeriodes != nullptr && PeriodeCourante != 0) {
        GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
        AllerAEnregistrement(TablePeriodes, PeriodeCourante);
        if (StatutTable == StatutTrouve) nom = TablePeriodes->Nom.EnQString();
      }
      if (ModeSelectionPeriode == 4) {
        Texte += u" ("_s + nom + u')';
        break;
      }
      static const struct {
        const char16_t* Nom;
        const char16_t* Mots;
      } Noms[] = {{u"Trimestre1", u"1er TRIMESTRE"}, {u"Trimestre2", u"2ème TRIMESTRE"},
                  {u"Trimestre3", u"3ème TRIMESTRE"}, {u"Semestre1", u"1er SEMESTRE"},
                  {u"Semestre2", u"2ème SEMESTRE"}};
      for (const auto& n : Noms)
        if (nom == QString::fromUtf16(n.Nom)) Texte += Traduire("KalPrUtlDu", u" du "_s) + QString::fromUtf16(n.Mots);
      break;
    }
    case 3: {
      const QLocale locale;
      Texte += Traduire("KalPrUtlDu", u" DU "_s) +
               locale.toString(JoursVersDate(DebutPeriodeSelectionnee()), QLocale::ShortFormat) +
               Traduire("KalPrUtlAu", u" AU "_s) +
               locale.toString(JoursVersDate(FinPeriodeSelectionnee()), QLocale::ShortFormat);
      break;
    }
    default:
      Texte.clear();
      break;
  }
  if (AvecAnnee) Texte += u" - "_s + Traduire("KalPrUtlAnnee", u"Année "_s) + AnneeScolaire.EnQString();
}

// ---- Print job ----

namespace {

void AttacherApercu() {
  VekCanvasDestination.SetSurImprimante(false);
  VekCanvasDestination.FixerImage(InterfaceApercu().ImagePage());
}

void DetacherApercu() {
  VekCanvasDestination.FixerImage(nullptr);
}

// The final page was shown through TerminerPageImpression (1): the form made after it is empty.
bool DernierePageMontree = false;

// The copies of a job written to a file, one run of the engine each, in one document: a later
// copy goes on in the open document, an earlier one leaves it open.
struct CopiesDansLeFichier {
  bool Suite = false;     // a copy after the first
  bool Derniere = true;   // the last copy, which ends the document
};
CopiesDansLeFichier CopiesFichier;

// The document ended while the user's interruption stands is an interrupted one: the printer
// keeps its pages or drops its file, as its job asks.
void NoterInterruption() {
  if (Imprimante.ImpressionEnCours && InterfaceAttenteImpression().Interrompu()) Imprimante.DocumentInterrompu = true;
}

}  // namespace

namespace {

// Each printed page builds and compresses its stream in buffers of a few hundred kilobytes that
// are freed at the page's end. By default the C library hands that memory back to the system at
// once and asks for it again on the next page (a system call, page faults and zeroing per page,
// a third of a long job's time); a job keeps it instead.
void GarderLaMemoireDesPages() {
#ifdef __GLIBC__
  static const bool Fait = [] {
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    return true;
  }();
  (void)Fait;
#endif
}

}  // namespace

void CommencerImpression() {
  DernierePageMontree = false;
  GarderLaMemoireDesPages();
  if (VekCanvasDestination.SurImprimante()) {
    if (CopiesFichier.Suite && Imprimante.ImpressionEnCours)
      Imprimante.CommencerPage();
    else
      Imprimante.BeginDoc();
    return;
  }
  InterfaceApercu().LibererPage();
  InterfaceApercu().NouvellePage();
  AttacherApercu();
}

void TerminerPageImpression(uint8_t Derniere) {
  if (VekCanvasDestination.SurImprimante()) {
    if (Derniere == 1)
      Imprimante.TerminerPage();
    else
      Imprimante.NewPage();
    return;
  }
  if (PoursuivreApercu == 1) {
    InterfaceApercu().MontrerPage(Derniere == 1);
    DernierePageMontree = Derniere == 1;
    InterfaceApercu().NouvellePage();
  }
  AttacherApercu();
}

void TerminerImpression(uint8_t Final) {
  if (VekCanvasDestination.SurImprimante()) {
    if (Imprimante.ImpressionEnCours) {
      if (Final == 1 && !CopiesFichier.Derniere && !Imprimante.Aborted) {
        // The next copy goes on in this document.
        Imprimante.TerminerPage();
        DernierePageMontree = false;
        return;
      }
      NoterInterruption();
      if (Final == 1)
        Imprimante.EndDoc();
      else
        Imprimante.TerminerDocument();
    }
  }
  DetacherApercu();
  InterfaceApercu().LibererPage();
  DernierePageMontree = false;
}

void ImprimerCopies(int32_t Nombre, const std::function<void()>& Moteur) {
  const auto surFichier = [] {
    const int i = Imprimante.PrinterIndex();
    return i >= 0 && Imprimante.Peripherique(i).EstImprimantePdf();
  };
  if (Nombre <= 1 || !VekCanvasDestination.SurImprimante() || !surFichier()) {
    Moteur();
    return;
  }
  struct Remise {
    ~Remise() { CopiesFichier = {}; }
  } remise;
  for (int32_t c = 1; c <= Nombre; ++c) {
    CopiesFichier.Suite = c > 1;
    CopiesFichier.Derniere = c == Nombre;
    Moteur();
    // Nothing printed, or the job ended or interrupted: no other copy.
    if (!Imprimante.ImpressionEnCours || InterfaceAttenteImpression().Interrompu()) break;
  }
  NoterInterruption();
  if (Imprimante.ImpressionEnCours) Imprimante.EndDoc();
}

void DernierePageImprimee() {
  if (!VekCanvasDestination.SurImprimante()) InterfaceApercu().DernierePageAtteinte();
}

void MontrerDernierApercu() {
  if (VekCanvasDestination.SurImprimante() || PoursuivreApercu != 1 || !InterfaceApercu().PageOuverte() ||
      DernierePageMontree)
    return;
  InterfaceApercu().MontrerPageEnCours();
}

void FermerApercu() {
  if (VekCanvasDestination.SurImprimante() || PoursuivreApercu != 1) return;
  DetacherApercu();
  InterfaceApercu().FermerPage();
}

bool ImpressionAPoursuivre() { return !InterfaceAttenteImpression().Interrompu() && PoursuivreApercu == 1; }

void ReglerSelonBoutonImpression(int32_t ResultatModal) {
  // Engines run synchronously once the dialog has closed: no job can be printing here.
  if (ResultatModal == 1) {
    VekCanvasDestination.SetSurImprimante(true);
    VekCanvasDestination.SetAvecZoom(false);
    PoursuivreApercu = 1;
  } else if (ResultatModal == 6) {
    VekCanvasDestination.SetSurImprimante(false);
    VekCanvasDestination.SetAvecZoom(true);
    VekCanvasDestination.SetPleinePage(false);
    DetacherApercu();
    PoursuivreApercu = 1;
    ApercuSansZoom = 0;
  }
}
