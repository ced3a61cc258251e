#pragma once
/// Lays a report out on A4 pages and paints them, onto a printer, a preview or a PDF file.
///
/// Every page repeats the headings and the column captions and ends with "Page n / m". A line of
/// the body is never cut between two pages; a group caption is kept with the line after it, and a
/// group that goes on over a page break has its caption repeated with "(suite)". No text is
/// clipped: texts wrap within their column, and a number too wide for its column is drawn in a
/// smaller size. Numbers are right-aligned; captions, subtotals and totals are bold.

#include "report/layout.h"
#include "report/report_body.h"

class QPagedPaintDevice;

namespace drf::report {

/// Sets the device to A4 in the orientation, with the report's margins.
void setReportPage(QPagedPaintDevice& device, Orientation orientation);

/// Paints the report on the device's pages as they are set; returns the number of pages.
int paintReport(const ReportBody& body, QPagedPaintDevice& device);

} // namespace drf::report
