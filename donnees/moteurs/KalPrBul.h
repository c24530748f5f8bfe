// The report-card print engine: the run over classes, students and copies, the page metrics
// and zones, the page blocks around the subject table, and the subject table with its split
// over continuation pages.
#pragma once

#include "KalResponsable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

struct TDemandeImpression;

// The widths of the teacher rubric columns 1 to 3 sharing the rest R of the width, for
// the rubrics shown (bits 0 to 2: rubric 1 to 3); a hidden rubric gets 0.
std::array<int32_t, 3> LargeursRubriques(int32_t Reste, uint8_t Rubriques);
// The height of a row of L lines for the unit u; two lines are as high as three.
int32_t HauteurLigneTableau(int32_t u, int32_t Lignes);

// ---- Page metrics and zones (device units, relative to the useful area) ----
struct ZonesBulletin {
  int32_t H = 1, W = 0, Hh = 0;
  int32_t X0 = 0, Y0 = 0, XA = 0, XB = 0, Xmid = 0, Xright = 0, Ymid = 0;
  int32_t Y1 = 0, Y2 = 0, Y3 = 0, Y4 = 0, Y5 = 0, Y6 = 0, Y7 = 0, Y8 = 0, Y9 = 0;
};
// The zones of a useful area W x Hh for the base font height H.
ZonesBulletin CalculerZonesBulletin(int32_t W, int32_t Hh, int32_t H);
// The layout (1 to 4) of a card from the orientation and the address option, the zones moved
// for it.
int DisposerZonesBulletin(ZonesBulletin& Z, bool Portrait, bool Adresse, bool RedoublantOuAbsences);
// The minimum and maximum cell heights in device units from the settings in millimetres, for a
// page Largeur units wide on a paper side of CotePapier mm (0 or at most 100: unknown paper).
// Values the dialog cannot produce are brought back to its ranges.
void HauteursCelluleBulletin(int32_t MmMin, int32_t MmMax, int32_t Largeur, int32_t CotePapier, int32_t& Minimum,
                             int32_t& Maximum);
// The copies state of guardians receiving the card: 1 the first, 2 the second, 3 both, 0 none.
uint8_t EtatExemplaires(bool Premier, bool Second);
// The same for the current student's guardians.
uint8_t ExemplairesBulletin();

// The current student's name and first names, as the cards and statements print them.
QString NomPrenomsEleveCourant();
// The label of a civility record, empty for none.
QString TexteCivilite(uint32_t Civilite);
// The non-empty parts joined by single blanks.
QString Joindre(const QStringList& Parties);
// A guardian's address lines: the civility, name and first name, the two address lines, the
// postcode and town; empty lines left out.
QStringList AdresseResponsable(const TypePartieResponsable& Partie, const QString& Civilite);

// ---- The subject table's layout ----
struct LigneTableauBulletin {
  int32_t Lignes = 1;
  uint32_t Ordre = 0;
  int32_t SousOrdre = 1;
  bool Groupe = false;  // belongs to a subject group
};
// The height of the block of rows that begins at Premiere and stays on one page; Suivante gets
// the row after the block.
int32_t HauteurBloc(const std::vector<LigneTableauBulletin>& Lignes, std::size_t Premiere, int32_t u,
                    std::size_t& Suivante);
struct PlacementLignes {
  int32_t Unites = 0;       // half-units of u used, header included
  int32_t Reste = 0;        // height left
  int32_t Debord = 0;       // height of the first block that did not fit, 0 when all did
  std::size_t Premiere = 0;  // that block's first row (the row count when all fitted)
  std::size_t FinDebord = 0;  // the row after that block
};
PlacementLignes PlacerLignes(const std::vector<LigneTableauBulletin>& Lignes, int32_t u, int32_t Disponible,
                             std::size_t Premiere);
struct AjustementTableau {
  int32_t u = 1;
  int32_t Pages = 1;
  std::set<std::size_t> Sauts;  // rows that begin a new page
  bool BasSepare = false;       // the bottom blocks go on a page of their own
};
// The unit and the pages of a table between the zones; CelluleMin may be raised (it stays so
// for the next cards of the run).
AjustementTableau AjusterTableau(const std::vector<LigneTableauBulletin>& Lignes, const ZonesBulletin& Z,
                                 int32_t& CelluleMin, int32_t CelluleMax);

// ---- The run ----
// The engine body: every card of the request's scope to the current destination. From the
// students list, or with the selection, the students are those selected in that list.
void MoteurImpressionBulletins(const TDemandeImpression& Demande);
// The engine under the print wait window.
void ImprimerBulletins(const TDemandeImpression& Demande);
// After the last run: cards printed and cards skipped because they could not be laid out.
struct BilanBulletins {
  int32_t Imprimes = 0;
  int32_t Ignores = 0;
};
extern BilanBulletins DernierBilanBulletins;

// The lines the report cards' word wrapping draws between Gauche and Droite at the current font:
// words end at a space, a comma or a point, a word too wide is cut.
QStringList LignesTexteAjuste(const QString& Texte, int32_t Gauche, int32_t Droite);
