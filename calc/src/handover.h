// Hand-over of the boundary records into the session state, and the read-back of
// annual statements and limits. Each operation checks that the state it needs
// exists and that its row and item numbers lie within what was handed in; when
// they do not it does nothing (and a count answers 0).
#pragma once

#include "kalkyle/kalkyle.h"
#include "session_state.h"

namespace kalkyle {

void prepareShares(int antal, int beskatning, int giftHeleAaret, const char* startDato, const char* slutDato,
                   int antalDecimaler);
void prepareBonds(int antal, int beskatning, const char* startDato, const char* slutDato, int antalDecimaler);

void handOverShare(int row, const TDekAktieRec& rec);
void handOverShareStatus(int i, int row, const TDekAktieStatusSkiftRec& rec);
void handOverShareMovement(int i, int row, const TDekBevagelseAktieRec& rec);
void handOverShareStatement(int row, const TDekAarligOplAktieRec& rec);
void handOverShareModifiedPrice(int i, int row, const TDekLagerprincipKursRec& rec);
void handOverLimitPerson(int person, int n);
void handOverLimit(int person, int r, const TDekGraenseRec& rec);
void handOverLimitValue(int person, int v, int r, const TDekGranseVardiRec& rec);
void handOverBond(int row, const TDekObligationRec& rec);
void handOverBondMovement(int i, int row, const TDekBevagelseOblRec& rec);
void handOverBondStatement(int row, const TDekAarligOplOblRec& rec);
void handOverBondModifiedPrice(int i, int row, const TDekLagerprincipKursRec& rec);

// Default annual rows, built when the last movement of a security arrives.
void buildShareAnnualRows(TAktieAll& state, TAktieRec& row);
void buildBondAnnualRows(TObligationAll& state, TObligationRec& row);

int countShareStatements(int row);
void readShareStatement(TDekAarligOplAktieRec& out, int row, int i);
int countBondStatements(int row);
void readBondStatement(TDekAarligOplOblRec& out, int row, int i);
int countLimits(int person);
void readLimit(TDekGraenseRec& out, int person, int r);
void readLimitValue(TDekGranseVardiRec& out, int person, int r, int v);

// Conversions between the boundary records and the state's rows.
TAarligOplAktie fromRecord(const TDekAarligOplAktieRec& rec);
TDekAarligOplAktieRec toRecord(const TAarligOplAktie& row);
TDekAarligOplOblRec toRecord(const TAarligOplObl& row);
// Writes a sales line into the caller's record, every byte of it.
void copyToRecord(TDekSalgLinie& out, const TSalgLinie& line);

// The record sizes of the size table, in its fixed order.
void fillRecordSizes(TDekCheckSizeof& out);

} // namespace kalkyle
