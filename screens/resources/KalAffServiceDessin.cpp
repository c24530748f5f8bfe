/*
 * Paints the cells of the service list and measures the widths that its texts need. A text cell
 * copies the current row of ListeServicesCourante, lets PreparerCellule set font, brush and pen,
 * then fills and writes through Ecrire; the caller must therefore have placed the model on the
 * wanted row. The measuring half walks ListeServicesEcran itself, with the same text functions and
 * the same bold font, so that the widths agree with what is painted.
 */
#include "KalAffServiceDessin.h"

#include "AjustementTexte.h"

#include "KalAffService.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "KalTables.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VCLListe.h"
#include "Writetxt.h"

#include <QPainter>

namespace {

constexpr TCouleur CouleurTitreService = 0x0080FFFF;
constexpr TCouleur CouleurTitrePartiesRattachees = 0x00BBFFFF;
constexpr int32_t Retrait = 10;

QPainter* Pinceau(TVekStringList* List) { return List == nullptr ? nullptr : List->Canvas(); }

// EcnAffService sets this pointer to null when the service area is hidden, so a data cell tests it
// before it dereferences the row.
bool ListePrete() { return ListeServicesCourante != nullptr && ListeServicesCourante->Lignes != nullptr; }

// Selection wins over everything, then a row under a heading takes the list's own colour; the two
// title colours are left to headings and tell those with attached parts from the others.
TCouleur FondLigne(TVekStringList* List, const TypeLigneService& l, bool Selectionnee) {
  if (Selectionnee) return clHighlight;
  if (l.LignePrincipale == 0) return List->Color();
  return l.NombrePartiesRattachees > 0 ? CouleurTitrePartiesRattachees : CouleurTitreService;
}

void PreparerCellule(QPainter& p, TVekStringList* List, const TypeLigneService& l, TListVekDrawState State,
                     TCouleur Texte) {
  const bool sel = (State & gdSelected) != 0;
  QFont f = List->font();
  f.setBold(true);
  p.setFont(f);
  p.setBrush(CouleurQt(FondLigne(List, l, sel)));
  // White replaces the caller's colour on a selected row, so the blue of a group or the red of
  // another teacher does not show there.
  p.setPen(CouleurQt(sel ? clWhite : Texte));
}

void Ecrire(QPainter& p, const QRect& Rect, int32_t Decalage, const QString& Texte, Qt::TextElideMode Coupe = Qt::ElideRight) {
  // Filled with the brush that PreparerCellule set, and over the whole cell before the left edge
  // moves, so the indent gets the row's background too.
  p.fillRect(Rect, p.brush());
  QRect r = Rect;
  r.setLeft(r.left() + Decalage);
  EcrireTexteCellule(p, r, 2, 2, Texte, static_cast<uint16_t>(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX), Coupe);
}

// The little arrow of a heading with rows under it, and the green tick of an optional service.
void DessinerFlecheService(QPainter& p, const QRect& Rect) {
  const int h = 7;
  p.save();
  // Centres the 7-pixel arrow in the row: with a height of 19 it starts (19 - 7) / 2 = 6 pixels
  // below the top. The save and restore keep this shift away from the cells painted next.
  p.translate(Rect.left() + 2, Rect.top() + (Rect.height() - h) / 2);
  DessinerFleche(p, h, 6, 2, clNavy, FlecheDroite);
  p.restore();
}

void DessinerCocheVerte(QPainter& p, const QRect& Rect) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPen crayon(CouleurQt(0x00008000));
  crayon.setWidth(2);
  p.setPen(crayon);
  const QPoint c = Rect.center();
  // The two strokes share the point (-2, 4), and their offsets from the centre are fixed, so the
  // tick stays 10 pixels wide and 8 high whatever the cell's size.
  p.drawLine(c + QPoint(-5, 0), c + QPoint(-2, 4));
  p.drawLine(c + QPoint(-2, 4), c + QPoint(5, -4));
  p.restore();
}

}  // namespace

TProcedureDessin TitreColonneService(const QString& Nom) {
  // The name is captured by value because the procedure is called long after this function has
  // returned. The resource view is read at each drawing, so the class or group title follows it
  // without a new registration.
  return [Nom](TVekStringList* List, int32_t, int32_t, QRect& Rect, TListVekDrawState) {
    QPainter* p = Pinceau(List);
    if (p == nullptr) return;
    QString texte;
    if (Nom == QLatin1String("ColServiceMatiere"))
      texte = Traduire("KalAffServiceTitreMatiereSousMatiere", QString::fromUtf8("Matière/Sous-matière"));
    else if (Nom == QLatin1String("ColServiceEleve"))
      texte = ListeRessourceCourante == 4 ? Traduire("EcnServiTitreGroupe", QStringLiteral("Groupe"))
                                          : Traduire("EcnServiTitreGroupeEtClasse", QStringLiteral("Classe > Groupe"));
    else if (Nom == QLatin1String("ColServiceProfesseur"))
      texte = Traduire("EcnServiTitreProfesseur", QStringLiteral("Professeur"));
    else if (Nom == QLatin1String("ColServiceFacultatif"))
      texte = Traduire("EcnServiTitreFacultatif", QStringLiteral("Facultatif"));
    QFont f = List->font();
    f.setBold(true);
    p->setFont(f);
    p->setBrush(CouleurQt(List->FixedColor()));
    p->setPen(CouleurQt(clBlack));
    // The narrow optional column reads its title upwards, as one word.
    if (Nom == QLatin1String("ColServiceFacultatif")) EcrireTexteVertical(*p, Rect, texte, List->isEnabled());
    else EcrireTexteCentre(*p, Rect, texte, List->isEnabled());
  };
}

void DessinerServiceMatiere(TVekStringList* List, int32_t, int32_t, QRect& Rect, TListVekDrawState State) {
  QPainter* p = Pinceau(List);
  if (p == nullptr || !ListePrete()) return;
  // A copy, so the tests made after the text call still describe this row wherever that call
  // leaves the table.
  const TypeLigneService l = *ListeServicesCourante->Lignes;
  PreparerCellule(*p, List, l, State, clBlack);
  QString t;
  TexteServiceMatiere(t);
  // Subjects of one kind differ at their end ("Langue vivante A", "Langue vivante B").
  Ecrire(*p, Rect, Retrait, t, CoupeNom);
  // Drawn after Ecrire, whose fill would otherwise cover it.
  if (l.LignePrincipale != 0 && (l.NombreSousServices > 0 || l.NombreServicesRattaches > 0))
    DessinerFlecheService(*p, Rect);
}

void DessinerServiceEleve(TVekStringList* List, int32_t, int32_t, QRect& Rect, TListVekDrawState State) {
  QPainter* p = Pinceau(List);
  if (p == nullptr || !ListePrete()) return;
  const TypeLigneService l = *ListeServicesCourante->Lignes;
  PreparerCellule(*p, List, l, State, l.Groupe != 0 ? clBlue : clBlack);
  QString t;
  TexteServiceEleve(ListeRessourceCourante == 4, t);
  // Classes and groups of one level differ at their end ("2nde-Européenne1", "2nde-Européenne2").
  Ecrire(*p, Rect, l.LignePrincipale == 0 ? Retrait : 0, t, CoupeNom);
}

void DessinerServiceProfesseur(TVekStringList* List, int32_t, int32_t, QRect& Rect, TListVekDrawState State) {
  QPainter* p = Pinceau(List);
  if (p == nullptr || !ListePrete()) return;
  const TypeLigneService l = *ListeServicesCourante->Lignes;
  const uint32_t prof = ProfesseurLigneService();
  // Red marks a service of another teacher, and only when a current teacher is set; with
  // ProfesseurCourant at 0 the names stay black.
  const bool autre = ProfesseurCourant != 0 && prof != ProfesseurCourant;
  PreparerCellule(*p, List, l, State, autre ? clRed : clBlack);
  QString t;
  TexteServiceProfesseur(t);
  Ecrire(*p, Rect, l.LignePrincipale == 0 ? Retrait : 0, t, CoupeNom);
}

void DessinerServiceFacultatif(TVekStringList* List, int32_t, int32_t, QRect& Rect, TListVekDrawState) {
  QPainter* p = Pinceau(List);
  if (p == nullptr || !ListePrete()) return;
  const TypeLigneService l = *ListeServicesCourante->Lignes;
  // The tick belongs to headings: a row under one gets a plain background even when its service is
  // optional.
  if (l.LignePrincipale == 0) {
    p->fillRect(Rect, CouleurQt(List->Color()));
    return;
  }
  p->fillRect(Rect, CouleurQt(l.NombrePartiesRattachees > 0 ? CouleurTitrePartiesRattachees : CouleurTitreService));
  if (l.Facultatif != 0) DessinerCocheVerte(*p, Rect);
}

namespace {

struct TextesServices {
  QStringList Matieres, Eleves, Professeurs;
};

// The texts of the three columns, row by row of ListeServicesEcran.
TextesServices LireTextesServices() {
  TextesServices textes;
  // The guards are released in reverse order when the function returns: the row position first,
  // then the positions of the other tables, and the list itself last.
  GardeListeServices garde(&ListeServicesEcran);
  GardePosition positions(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  GardePosition position(EmpilerPositionListeServices, DepilerPositionListeServices);
  for (PremierEnregistrement(ListeServicesEcran.Lignes, 1); StatutTable > 0; EnregistrementSuivant(ListeServicesEcran.Lignes, 1)) {
    // The text functions may move the row table, so the record is noted here and found again
    // before the step to the next row; otherwise the walk could skip or repeat rows.
    const uint32_t ligne = NumeroEnregistrement(ListeServicesEcran.Lignes);
    QString t;
    TexteServiceMatiere(t);
    textes.Matieres << t;
    TexteServiceEleve(ListeRessourceCourante == 4, t);
    textes.Eleves << t;
    TexteServiceProfesseur(t);
    textes.Professeurs << t;
    AllerAEnregistrement(ListeServicesEcran.Lignes, ligne);
  }
  return textes;
}

// Bold like the painted cells; measured in the plain font, the widths would come out too small.
QFont PoliceGrasse(const TVekStringList* Liste) {
  QFont gras = Liste->font();
  gras.setBold(true);
  return gras;
}

// A row under a heading is set in by Retrait; the cell's margins, the fitting's and the grid line.
constexpr int32_t MargesServices = Retrait + 2 * 2 + 2 + 1;

}  // namespace

void ElargirColonnesServices(TVekStringList* Liste, int32_t Place) {
  if (Liste == nullptr || ListeServicesEcran.Lignes == nullptr) return;
  // This reads the three texts of every row, so the cost of a call grows with the list.
  const TextesServices textes = LireTextesServices();
  const QFont gras = PoliceGrasse(Liste);
  const QPaintDevice* support = Liste->viewport();
  DonnerLargeursNecessaires(Liste,
                            {{QStringLiteral("ColServiceMatiere"), LargeurNecessaire(gras, support, textes.Matieres, MargesServices)},
                             {QStringLiteral("ColServiceEleve"), LargeurNecessaire(gras, support, textes.Eleves, MargesServices)},
                             {QStringLiteral("ColServiceProfesseur"), LargeurNecessaire(gras, support, textes.Professeurs, MargesServices)}},
                            Place);
}

std::pair<int32_t, int32_t> LargeursMatiereEtEleveServices(const TVekStringList* Liste) {
  // Without rows to measure, both widths are 0 and the caller has to cope with that.
  if (Liste == nullptr || ListeServicesEcran.Lignes == nullptr) return {0, 0};
  const TextesServices textes = LireTextesServices();
  const QFont gras = PoliceGrasse(Liste);
  return {LargeurNecessaire(gras, Liste->viewport(), textes.Matieres, MargesServices),
          LargeurNecessaire(gras, Liste->viewport(), textes.Eleves, MargesServices)};
}
