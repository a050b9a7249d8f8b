// The date and time of the console's real-time clock, read when the record is made.
#pragma once

class qorCurrentDateAndTime {
 public:
  qorCurrentDateAndTime();

  int year;  // four digits
  int month;
  int day;
  int hour;
  int minute;
  int second;
  // Always 1 and 15; kept for the record's layout.
  int fixed1;
  int fixed15;
};
